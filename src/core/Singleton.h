#pragma once

// Empty marker base of the plain-object managers.
class ISingleton {};

// A process-wide manager object, created with its parameterless constructor on the first read of
// Instance() and never destroyed or replaced.
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};
