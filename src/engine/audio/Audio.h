#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ClipId = int;
inline constexpr ClipId NoClip = -1;

// The game's sound: named clips loaded ahead, a fixed set of one-shot voices and two music voices that
// cross-fade. Playing and fading allocate nothing and touch no file. Every clip started is counted,
// whatever the backend, so that a run without a device still shows what it would have played.
class Audio {
public:
    static constexpr int SoundVoices = 24;
    static constexpr int MusicVoices = 2;

    // The backend every later clip and voice goes to; one that cannot open falls back to the silent one
    // (one info line). Clips loaded before are uploaded again.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static const AudioBackend& Backend();
    // Back to the silent backend with no clips and no counts.
    static void Reset();

    // Decodes the file and keeps it under `name`; a clip of that name already loaded is kept. NoClip
    // with `error` set when the file is missing or not a clip. For a backend that needs no samples only
    // the length is read; a later backend that needs them has the file decoded as it takes over.
    static ClipId Load(std::string_view name, const std::string& path, std::string& error);
    static ClipId Find(std::string_view name);
    static const std::string& ClipName(ClipId clip);
    static int ClipCount() { return static_cast<int>(State().clips.size()); }

    // A one-shot. When every voice is busy the quietest voice gives way if it is quieter than this
    // sound; otherwise this one is dropped. False when it is not heard (dropped, muted, no clip).
    static bool Play(ClipId clip, float gain, float pitch);
    // Cross-fades from the music playing to `clip` over `fadeSeconds`; the clip already playing goes on.
    // NoClip fades the music out.
    static void PlayMusic(ClipId clip, float gain, float fadeSeconds);
    static ClipId CurrentMusic() { return State().music; }
    static void SetSoundsOn(bool on);
    static void SetMusicOn(bool on);
    static bool SoundsOn() { return State().soundsOn; }
    static bool MusicOn() { return State().musicOn; }

    // Moves the fades on by the frame's real time.
    static void Update(float seconds);

    // Times each clip was started since the last Reset (music starts count too).
    static int PlayedCount(ClipId clip);
    static int VoicesPlaying();

private:
    struct Clip {
        std::string name;
        std::string path;
        Pcm pcm;
        int played = 0;
    };
    struct Voice {
        ClipId clip = NoClip;
        float gain = 0.0f;                                            // what it was started at
        float from = 0.0f, to = 0.0f, fade = 0.0f, fadeLength = 0.0f; // music only
    };
    struct Data {
        std::unique_ptr<AudioBackend> backend;
        std::vector<Clip> clips;
        std::array<Voice, SoundVoices + MusicVoices> voices{};
        int musicVoice = SoundVoices; // the music voice fading in
        ClipId music = NoClip;
        float musicGain = 1.0f;
        bool soundsOn = true, musicOn = true;
    };
    static Data& State();
    static void Fade(int voice, float to, float seconds);
};

} // namespace engine
