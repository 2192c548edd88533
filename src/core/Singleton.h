#pragma once

// Base of the plain-object managers. It lists every manager created so far, so that all of them can be
// put back to their first state at once (each test starts from a fresh process's managers).
class ISingleton {
public:
    // Replaces every manager created so far by a newly constructed one at the same address, so
    // references taken before stay valid.
    static void ResetAll();

protected:
    static void Track(void (*reset)());
};

// A process-wide manager object, created with its parameterless constructor on the first read of
// Instance() and never destroyed or moved.
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        static Holder holder;
        return holder.instance;
    }

protected:
    Singleton() = default;

private:
    struct Holder {
        T instance;
        Holder() {
            Track([] { Instance() = T(); });
        }
    };
};
