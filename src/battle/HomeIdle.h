#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Node;
} // namespace engine

class CarView;
class GameView;

// The home screen's motion in the parked battle scene: the lane markings scroll under the bus as if it
// drove, and the bus rumbles as its animator does on the road. Only looks: no collider, timer or
// random draw is touched, and Stop puts every moved part back.
class HomeIdle {
public:
    static constexpr float RoadSpeed = 7.0f;     // units a second
    static constexpr float DashSpacing = 4.625f; // a road piece's 37 units hold eight dashes

    // `seconds` since the home screen opened.
    void Step(GameView& view, double seconds);
    void Stop();

private:
    struct Moved {
        engine::Node* node;
        glm::vec3 rest;
    };
    void Remember(engine::Node* node);
    void Rumble(CarView* car, bool on);

    std::vector<Moved> m_markings;
    CarView* m_car = nullptr;
};
