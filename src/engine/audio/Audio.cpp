/*
 * Keeps the clip and voice tables behind the static interface and turns requests into backend
 * calls. A clip's id is its index in the table and also its number in the backend, so clips are
 * only appended until Reset. Voices below SoundVoices are one-shots picked by Play; the two after
 * them take turns carrying music. PlayMusic begins the fades, and Update must then run each frame
 * to move them and to stop music that has faded out.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/OggClip.h"
#include "engine/audio/SilentBackend.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

// Built on first use with a silent backend already open, so the other methods use `backend`
// without a null check.
Audio::Data& Audio::State() {
    static Data data = [] {
        Data d;
        d.backend = std::make_unique<SilentBackend>();
        d.backend->Open(SoundVoices + MusicVoices);
        return d;
    }();
    return data;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    Data& s = State();
    for (int v = 0; v < SoundVoices + MusicVoices; ++v) s.backend->Stop(v);
    if (!backend || !backend->Open(SoundVoices + MusicVoices)) {
        if (backend) Log::Info(std::string("no audio device (") + backend->Name() + "): playing silent");
        backend = std::make_unique<SilentBackend>();
        backend->Open(SoundVoices + MusicVoices);
    }
    s.backend = std::move(backend);
    // Uploading in table order keeps every clip's number. Clips that were only measured are
    // decoded now; one that fails is logged and uploaded without samples, so its id stays valid.
    for (std::size_t c = 0; c < s.clips.size(); ++c) {
        Clip& clip = s.clips[c];
        std::string error;
        if (s.backend->NeedsSamples() && clip.pcm.samples.empty() &&
            !DecodeOggFile(clip.path, clip.pcm, error))
            Log::Error("cannot decode the sound " + clip.path + ": " + error);
        s.backend->Upload(static_cast<int>(c), clip.pcm);
    }
    for (Voice& voice : s.voices) voice = Voice{};
    const ClipId music = s.music;
    // With `music` still set, PlayMusic would take the clip as already playing and only fade it;
    // cleared, it starts the clip again from the beginning on the new backend.
    s.music = NoClip;
    PlayMusic(music, s.musicGain, 0.0f);
}

const AudioBackend& Audio::Backend() {
    return *State().backend;
}

void Audio::Reset() {
    Data& s = State();
    for (int v = 0; v < SoundVoices + MusicVoices; ++v) s.backend->Stop(v);
    s.backend = std::make_unique<SilentBackend>();
    s.backend->Open(SoundVoices + MusicVoices);
    s.clips.clear();
    s.voices = {};
    s.musicVoice = SoundVoices;
    s.music = NoClip;
    s.musicGain = 1.0f;
    s.soundsOn = s.musicOn = true;
}

ClipId Audio::Load(std::string_view name, const std::string& path, std::string& error) {
    if (const ClipId known = Find(name); known != NoClip) return known;
    Data& s = State();
    Pcm pcm;
    if (!(s.backend->NeedsSamples() ? DecodeOggFile(path, pcm, error) : ReadOggLengthFile(path, pcm, error)))
        return NoClip;
    const ClipId id = static_cast<ClipId>(s.clips.size());
    s.backend->Upload(id, pcm);
    s.clips.push_back(Clip{std::string(name), path, std::move(pcm), 0});
    return id;
}

ClipId Audio::Find(std::string_view name) {
    const std::vector<Clip>& clips = State().clips;
    for (std::size_t c = 0; c < clips.size(); ++c)
        if (clips[c].name == name) return static_cast<ClipId>(c);
    return NoClip;
}

const std::string& Audio::ClipName(ClipId clip) {
    static const std::string none;
    const std::vector<Clip>& clips = State().clips;
    return clip >= 0 && static_cast<std::size_t>(clip) < clips.size() ? clips[clip].name : none;
}

bool Audio::Play(ClipId clip, float gain, float pitch) {
    Data& s = State();
    if (!s.soundsOn || clip < 0 || static_cast<std::size_t>(clip) >= s.clips.size() || gain <= 0.0f)
        return false;
    // The first idle voice wins, otherwise the quietest, with the lowest number on a tie. If all
    // are busy and the lowest gain is 0.2, a sound at 0.3 replaces that voice and one at 0.2 is
    // dropped.
    int chosen = -1;
    for (int v = 0; v < SoundVoices; ++v) {
        if (!s.backend->Playing(v)) {
            chosen = v;
            break;
        }
        if (chosen < 0 || s.voices[v].gain < s.voices[chosen].gain) chosen = v;
    }
    if (s.backend->Playing(chosen)) {
        if (s.voices[chosen].gain >= gain) return false;
        s.backend->Stop(chosen);
    }
    s.voices[chosen] = Voice{clip, gain};
    s.backend->Start(chosen, clip, gain, pitch, false);
    ++s.clips[clip].played;
    return true;
}

// Between fades `from` holds the settled gain. A voice 0.5 s into a 2 s fade from 0 to 1 begins
// its next fade at 0.25. A length of zero or less applies the gain at once, and stops the voice if
// that gain is zero.
void Audio::Fade(int voice, float to, float seconds) {
    Data& s = State();
    Voice& v = s.voices[voice];
    // A fade begun during another starts from where that one had got to.
    v.from = v.fadeLength > 0.0f ? v.from + (v.to - v.from) * (v.fade / v.fadeLength) : v.from;
    v.to = to;
    v.fade = 0.0f;
    v.fadeLength = std::max(seconds, 0.0f);
    if (v.fadeLength > 0.0f) return;
    v.from = to;
    s.backend->SetGain(voice, to);
    if (to <= 0.0f) {
        s.backend->Stop(voice);
        v.clip = NoClip;
    }
}

void Audio::PlayMusic(ClipId clip, float gain, float fadeSeconds) {
    Data& s = State();
    if (clip != NoClip && (clip < 0 || static_cast<std::size_t>(clip) >= s.clips.size())) clip = NoClip;
    s.musicGain = gain;
    // While music is off a request becomes NoClip, though its gain is still remembered.
    if (!s.musicOn) clip = NoClip;
    if (clip == s.music) {
        if (clip != NoClip) Fade(s.musicVoice, gain, fadeSeconds);
        return;
    }
    const int out = s.musicVoice;
    if (s.music != NoClip) Fade(out, 0.0f, fadeSeconds);
    s.music = clip;
    if (clip == NoClip) return;
    // The incoming clip takes the other music voice so that the outgoing one can finish its fade;
    // a clip still fading out there from an earlier change is cut off.
    const int in = out == SoundVoices ? SoundVoices + 1 : SoundVoices;
    s.musicVoice = in;
    s.backend->Stop(in);
    const float start = fadeSeconds > 0.0f ? 0.0f : gain;
    s.voices[in] = Voice{clip, gain, start, start, 0.0f, 0.0f};
    s.backend->Start(in, clip, start, 1.0f, true);
    Fade(in, gain, fadeSeconds);
    ++s.clips[clip].played;
}

void Audio::SetSoundsOn(bool on) {
    Data& s = State();
    s.soundsOn = on;
    if (on) return;
    for (int v = 0; v < SoundVoices; ++v) s.backend->Stop(v);
}

void Audio::SetMusicOn(bool on) {
    Data& s = State();
    if (s.musicOn == on) return;
    if (!on) {
        PlayMusic(NoClip, s.musicGain, 0.3f);
        s.musicOn = false;
    } else {
        // Only lifts the block: switching off left `music` at NoClip, so silence lasts until the
        // next PlayMusic.
        s.musicOn = true;
    }
}

void Audio::Update(float seconds) {
    Data& s = State();
    s.backend->Advance(seconds);
    for (int v = SoundVoices; v < SoundVoices + MusicVoices; ++v) {
        Voice& voice = s.voices[v];
        if (voice.clip == NoClip || voice.fadeLength <= 0.0f) continue;
        voice.fade = std::min(voice.fade + seconds, voice.fadeLength);
        const float t = voice.fade / voice.fadeLength;
        const float gain = voice.from + (voice.to - voice.from) * t;
        s.backend->SetGain(v, gain);
        // The clamp above makes `t` exactly 1 at the end; a zero `fadeLength` then lets later
        // frames skip this voice.
        if (t >= 1.0f) {
            voice.from = voice.to;
            voice.fadeLength = 0.0f;
            if (voice.to <= 0.0f) {
                s.backend->Stop(v);
                voice.clip = NoClip;
            }
        }
    }
}

int Audio::PlayedCount(ClipId clip) {
    const std::vector<Clip>& clips = State().clips;
    return clip >= 0 && static_cast<std::size_t>(clip) < clips.size() ? clips[clip].played : 0;
}

int Audio::VoicesPlaying() {
    int n = 0;
    for (int v = 0; v < SoundVoices + MusicVoices; ++v) n += State().backend->Playing(v) ? 1 : 0;
    return n;
}

} // namespace engine
