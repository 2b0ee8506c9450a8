/*
 * Synthesises the game's sound effects and its music loop in code. A name leads to a recipe, whose
 * function adds voices to a buffer of fixed length; the buffer is then levelled, faded and turned
 * into 16-bit samples. Effects and music are rendered on parallel threads that share read-only
 * tables and an optional stop flag. The finished clips go to the audio device under "Audios/" plus
 * their name, to WAV files, or back to the caller. A music player looks its clip up by that same
 * path when it is added.
 */
#include "uikit/SoundBank.h"

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/scene/Node.h"
#include "uikit/AudioManger.h"

namespace tarnvale {
namespace {

using engine::audio::Buffer;
using engine::audio::Envelope;
using engine::audio::noteHz;
using engine::audio::Sweep;
using engine::audio::Voice;
using engine::audio::Wave;

// Notes as semitones from A4, so that melodies read as music.
constexpr float C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2;
// An octave is 12 apart, so C6 is C5 + 12 = 15. A sharp is written as one step up from its note,
// such as F5 + 1.
constexpr float C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, B5 = 14;
constexpr float C6 = 15, D6 = 17, E6 = 19, G6 = 22, B6 = 26, C7 = 27;

// The music is soft and low-passed: half the effects' sample rate is plenty and halves
// the start-up cost of its 24 seconds.
constexpr int kMusicRate = engine::audio::kSampleRate / 2;

// --- building blocks ------------------------------------------------------------------

Envelope pluckEnv(float decay) { return {0.002f, decay, 0.0f, 0.02f}; }

// Fields not set here, such as freqEnd, cutoff, vibrato and seed, keep their Voice defaults.
// Builders that need them change the returned voice before adding it to the buffer.
Voice osc(Wave wave, float hz, float held, Envelope env, float gain) {
  Voice v;
  v.wave = wave;
  v.freq = hz;
  v.held = held;
  v.env = env;
  v.gain = gain;
  return v;
}

// A plucked, slightly glassy note: fundamental with two soft harmonics.
void chime(Buffer& b, float at, float hz, float decay, float gain) {
  b.add(osc(Wave::Sine, hz, decay, pluckEnv(decay), gain), at);
  // The upper partials are quieter and die sooner, so a note starts bright and mellows. With a
  // decay of 0.5 s this one gets 0.3 s at 22% of the gain, and the third harmonic 0.15 s at 8%.
  b.add(osc(Wave::Sine, hz * 2, decay * 0.6f, pluckEnv(decay * 0.6f), gain * 0.22f), at);
  b.add(osc(Wave::Sine, hz * 3, decay * 0.3f, pluckEnv(decay * 0.3f), gain * 0.08f), at);
}

// A bell: inharmonic partials ring longer and sound metallic.
void bell(Buffer& b, float at, float hz, float decay, float gain) {
  b.add(osc(Wave::Sine, hz, decay, pluckEnv(decay), gain), at);
  // 2.76 and 5.4 are not whole multiples, so the partials do not blend into one harmonic tone. For
  // a bell at 1760 Hz they lie near 4858 and 9504 Hz.
  b.add(osc(Wave::Sine, hz * 2.76f, decay * 0.5f, pluckEnv(decay * 0.5f), gain * 0.35f), at);
  b.add(osc(Wave::Sine, hz * 5.4f, decay * 0.25f, pluckEnv(decay * 0.25f), gain * 0.15f), at);
}

// Shaped noise: a swish whose brightness moves from c0 to c1 Hz.
void whoosh(Buffer& b, float at, float length, float c0, float c1, float gain, uint32_t seed = 7) {
  // The rise takes 45% of the length and the fall the other 55%, so the swish just fills it: 0.144
  // s up and 0.176 s down for a length of 0.32 s.
  Voice v = osc(Wave::Noise, 20000, length * 0.45f, {length * 0.45f, 0.001f, 1.0f, length * 0.55f}, gain);
  v.cutoff = c0;
  v.cutoffEnd = c1;
  v.seed = seed;
  b.add(v, at);
}

// A card's flick: a very short bright noise burst.
void tick(Buffer& b, float at, float gain, float cutoff = 6000, uint32_t seed = 3) {
  Voice v = osc(Wave::Noise, 20000, 0.004f, {0.001f, 0.02f, 0.0f, 0.02f}, gain);
  v.cutoff = cutoff;
  // The seed picks the noise pattern. Callers that repeat a flick pass a different seed each time,
  // so that the copies do not sound identical.
  v.seed = seed;
  b.add(v, at);
}

// A low body thump falling in pitch.
void thump(Buffer& b, float at, float hz0, float hz1, float length, float gain) {
  Voice v = osc(Wave::Sine, hz0, length, pluckEnv(length), gain);
  // The pitch rises when hz1 is above hz0, and some recipes use it that way: adbox goes from 300
  // to 600 Hz.
  v.freqEnd = hz1;
  b.add(v, at);
}

// A tone gliding from hz0 to hz1, held for 80% of the length and released over the last 20%: for
// the 0.25 s used by "remove" that is 0.2 s and 0.05 s.
void sweepTone(Buffer& b, Wave wave, float at, float hz0, float hz1, float length, float gain, float cutoff = 0) {
  Voice v = osc(wave, hz0, length * 0.8f, {0.005f, 0.05f, 0.8f, length * 0.2f}, gain);
  v.freqEnd = hz1;
  v.cutoff = cutoff;
  b.add(v, at);
}

// A soft held chord of notes (semitones from A4).
void chord(Buffer& b, Wave wave, float at, std::initializer_list<float> notes, float held, float gain, float cutoff) {
  for (float n : notes) {
    // The gain is per note, so a chord of four adds up to more than a chord of three. Every note
    // rings on for 0.4 s after its held time, which the recipe's length has to allow for.
    Voice v = osc(wave, noteHz(n), held, {0.02f, 0.2f, 0.6f, 0.4f}, gain);
    v.cutoff = cutoff;
    b.add(v, at);
  }
}

// Notes start `spacing` apart but ring for `decay`, so they overlap whenever the decay is longer.
// In "showpack" the three start at 0.18, 0.25 and 0.32 s and each decays over 0.3 s.
void arpeggio(Buffer& b, float at, std::initializer_list<float> notes, float spacing, float decay, float gain) {
  float t = at;
  for (float n : notes) {
    chime(b, t, noteHz(n), decay, gain);
    t += spacing;
  }
}

// --- the effects ------------------------------------------------------------------------

struct Recipe {
  // Length of the whole clip. A voice still sounding at that point is cut, and makeClip fades the
  // last 8 ms to hide it.
  float seconds;
  // Adds the voices to a fresh buffer. Since the result is normalised to `level`, the gains inside
  // a recipe set the balance between its voices and not the final loudness.
  std::function<void(Buffer&)> build;
  float level = 0.8f;  ///< peak after normalising: quieter sounds for frequent, small events
};

// The major scale as steps from its root, continued over octaves.
float majorStep(int degree) {
  static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
  // Degree 0 is the root, and the degree must not be negative, or the table index could be too.
  // Degree 9 gives octave 1 and step 2, so 12 + 4 = 16 semitones.
  const int octave = degree / 7;
  return static_cast<float>(12 * octave + kSteps[degree % 7]);
}

// Matches in a run climb a major scale from C5: the player hears the run grow.
Recipe matchRecipe(int n) {
  // The number is captured by value because the recipe runs after this function has returned. It
  // counts from 1: n = 1 is C5 itself, and n = 8 would be C6, an octave up.
  return {0.4f, [n](Buffer& b) {
            const float hz = noteHz(C5 + majorStep(n - 1));
            chime(b, 0, hz, 0.32f, 0.7f);
            tick(b, 0, 0.15f, 9000, 11);
          }};
}

// Long runs are "on fire": brighter, a fifth on top and a crackle, still climbing.
Recipe fireRecipe(int n) {
  return {0.5f, [n](Buffer& b) {
            // This climb has its own root, G4, five semitones below the C5 of the plain matches.
            const float hz = noteHz(G4 + majorStep(n - 1));
            Voice body = osc(Wave::Square, hz, 0.36f, pluckEnv(0.36f), 0.35f);
            body.duty = 0.3f;
            // The cutoff moves with the note, so each step of the series keeps the same tone
            // colour instead of getting duller as it climbs.
            body.cutoff = hz * 4;
            b.add(body, 0);
            chime(b, 0, hz, 0.4f, 0.55f);
            // One and a half times the frequency is a pure fifth, about seven semitones up. It
            // enters 30 ms late and softly, so it colours the note without hiding its pitch.
            chime(b, 0.03f, hz * 1.5f, 0.25f, 0.12f);
            for (int k = 0; k < 4; ++k)
              tick(b, 0.02f + 0.05f * static_cast<float>(k), 0.06f, 12000, 20u + static_cast<uint32_t>(k));
          }};
}

// Stock cards landing one after another: each flick a little higher.
Recipe flipSeriesRecipe(int n) {
  return {0.2f,
          [n](Buffer& b) {
            // The seeds depend on n, so neighbouring cards do not repeat the same noise: the first
            // card uses 6 for the flick and 10 for the swish.
            tick(b, 0, 0.5f, 5000, 5u + static_cast<uint32_t>(n));
            whoosh(b, 0, 0.09f, 3000, 1200, 0.25f, 9u + static_cast<uint32_t>(n));
            // Each card is a whole tone above the one before: n = 1 gives 7 + 2 = 9 semitones from
            // A4, n = 2 gives 11.
            chime(b, 0.01f, noteHz(E5 + 2.0f * static_cast<float>(n)), 0.12f, 0.3f);
          },
          0.6f};
}

// The table is built on the first call and not changed afterwards, so the rendering threads can
// read it at the same time without a lock. As a std::map it is walked in sorted order, which fixes
// the order of the first part of soundNames().
const std::map<std::string, Recipe>& fixedRecipes() {
  static const std::map<std::string, Recipe> recipes = {
      // Interface
      {"button",
       {0.09f,
        [](Buffer& b) {
          sweepTone(b, Wave::Sine, 0, 1300, 800, 0.03f, 0.6f);
          b.add(osc(Wave::Triangle, 620, 0.05f, pluckEnv(0.05f), 0.4f), 0.0f);
        },
        0.6f}},
      {"change",
       {0.16f,
        [](Buffer& b) {
          b.add(osc(Wave::Triangle, 700, 0.05f, pluckEnv(0.05f), 0.5f), 0);
          b.add(osc(Wave::Triangle, 940, 0.07f, pluckEnv(0.07f), 0.5f), 0.06f);
        },
        0.6f}},
      {"hua", {0.35f, [](Buffer& b) { whoosh(b, 0, 0.32f, 500, 3500, 0.8f); }, 0.6f}},
      {"showpack",
       {0.6f,
        [](Buffer& b) {
          whoosh(b, 0, 0.25f, 800, 4000, 0.5f);
          arpeggio(b, 0.18f, {G5, C6, E6}, 0.07f, 0.3f, 0.5f);
        }}},
      {"adbox",
       {0.55f,
        [](Buffer& b) {
          thump(b, 0, 300, 600, 0.1f, 0.5f);
          bell(b, 0.12f, noteHz(A5), 0.3f, 0.45f);
          bell(b, 0.26f, noteHz(E6), 0.3f, 0.45f);
        }}},
      {"ui_gift",
       {0.65f,
        [](Buffer& b) {
          bell(b, 0, noteHz(E6), 0.5f, 0.5f);
          bell(b, 0.08f, noteHz(B6), 0.45f, 0.3f);
          whoosh(b, 0, 0.5f, 6000, 9000, 0.08f, 31);
        }}},
      // Cards on the table
      {"flip",
       {0.12f,
        [](Buffer& b) {
          tick(b, 0, 0.7f, 5500);
          whoosh(b, 0.005f, 0.08f, 2500, 900, 0.35f);
        },
        0.6f}},
      {"add_card",
       {0.18f,
        [](Buffer& b) {
          tick(b, 0, 0.5f, 4500, 13);
          thump(b, 0.01f, 260, 160, 0.1f, 0.4f);
        },
        0.55f}},
      {"appear_game_card",
       {1.6f,
        [](Buffer& b) {
          // A riffle of many cards landing.
          for (int k = 0; k < 16; ++k)
            tick(b, 0.09f * static_cast<float>(k), 0.35f + 0.02f * static_cast<float>(k % 3),
                 4000.0f + 150.0f * static_cast<float>(k % 5), 40u + static_cast<uint32_t>(k));
        },
        0.55f}},
      {"appear_draw_card",
       {0.55f,
        [](Buffer& b) {
          for (int k = 0; k < 5; ++k)
            tick(b, 0.08f * static_cast<float>(k), 0.45f, 4800, 60u + static_cast<uint32_t>(k));
          // Follows the last of the five flicks, which starts at 4 * 0.08 = 0.32 s.
          chime(b, 0.38f, noteHz(G5), 0.15f, 0.2f);
        },
        0.55f}},
      {"show5card",
       {0.6f,
        [](Buffer& b) {
          whoosh(b, 0, 0.2f, 1000, 3000, 0.4f);
          // Taking every second degree of the scale stacks thirds: degrees 0, 2, 4, 6 and 8 are
          // C5, E5, G5, B5 and D6.
          for (int k = 0; k < 5; ++k)
            chime(b, 0.12f + 0.06f * static_cast<float>(k), noteHz(C5 + majorStep(2 * k)), 0.14f, 0.35f);
        }}},
      // The refusal is low and buzzy, two short blips going down: nothing like a match.
      {"nopick",
       {0.32f,
        [](Buffer& b) {
          for (int k = 0; k < 2; ++k) {
            Voice v = osc(Wave::Square, k == 0 ? 200.0f : 175.0f, 0.08f, {0.004f, 0.02f, 0.8f, 0.03f}, 0.5f);
            v.cutoff = 1400;
            // The first blip is held for 0.08 s and released over 0.03 s, so it has ended by 0.11
            // s. Starting the second at 0.13 s leaves a short gap that keeps the two apart.
            b.add(v, 0.13f * static_cast<float>(k));
          }
        },
        0.7f}},
      {"miss",
       {0.25f,
        [](Buffer& b) {
          thump(b, 0, 200, 95, 0.2f, 0.7f);
          b.add(osc(Wave::Triangle, 150, 0.12f, pluckEnv(0.12f), 0.3f), 0);
        },
        0.6f}},
      {"undo",
       {0.35f,
        [](Buffer& b) {
          Voice v = osc(Wave::Triangle, 950, 0.26f, {0.01f, 0.05f, 0.8f, 0.06f}, 0.5f);
          v.freqEnd = 380;
          v.vibratoHz = 14;
          v.vibratoDepth = 0.6f;
          b.add(v, 0);
          whoosh(b, 0, 0.3f, 3000, 600, 0.2f);
        },
        0.65f}},
      {"remove",
       {0.35f,
        [](Buffer& b) {
          whoosh(b, 0, 0.3f, 5000, 500, 0.6f, 17);
          sweepTone(b, Wave::Sine, 0, 700, 220, 0.25f, 0.3f);
        },
        0.65f}},
      {"throw",
       {0.35f,
        [](Buffer& b) {
          whoosh(b, 0, 0.22f, 1200, 4000, 0.5f, 19);
          // Timed for the end of the 0.22 s swish, so that the flight is heard first and then the
          // landing.
          thump(b, 0.18f, 160, 70, 0.15f, 0.6f);
        },
        0.65f}},
      // Special cards
      {"hammer",
       {0.45f,
        [](Buffer& b) {
          thump(b, 0, 140, 45, 0.3f, 0.9f);
          // Built by hand instead of with tick because it needs a longer tail: a decay of 60 ms
          // where tick has 20 ms.
          Voice crack = osc(Wave::Noise, 20000, 0.01f, {0.001f, 0.06f, 0.0f, 0.05f}, 0.6f);
          crack.cutoff = 2500;
          b.add(crack, 0);
          bell(b, 0.005f, 1760, 0.3f, 0.25f);
        }}},
      {"icebreak",
       {0.65f,
        [](Buffer& b) {
          for (int k = 0; k < 6; ++k) {
            Voice shard = osc(Wave::Noise, 20000, 0.01f, {0.001f, 0.05f, 0.0f, 0.05f}, 0.45f);
            shard.cutoff = 7000;
            shard.seed = 70u + static_cast<uint32_t>(k);
            b.add(shard, 0.045f * static_cast<float>(k));
            // The factor (k * 3) % 5 runs through 0, 3, 1, 4, 2, 0, so the shards jump about
            // between 2400 and 4120 Hz instead of climbing in order.
            bell(b, 0.045f * static_cast<float>(k), 2400.0f + 430.0f * static_cast<float>((k * 3) % 5), 0.18f, 0.18f);
          }
          // Works on what the buffer already holds, so it has to come after the loop. It takes out
          // the low end of noise and bells alike and leaves a thin, brittle sound.
          b.highPass(600);
        }}},
      {"tielian",
       {0.55f,
        [](Buffer& b) {
          bell(b, 0, 1500, 0.3f, 0.4f);
          bell(b, 0.07f, 2380, 0.28f, 0.3f);
          for (int k = 0; k < 5; ++k)
            tick(b, 0.12f + 0.05f * static_cast<float>(k), 0.25f, 8000, 80u + static_cast<uint32_t>(k));
        }}},
      {"buy_wild",
       {0.6f,
        [](Buffer& b) {
          arpeggio(b, 0, {C6, E6, G6}, 0.05f, 0.3f, 0.4f);
          whoosh(b, 0, 0.5f, 5000, 9000, 0.12f, 23);
          bell(b, 0.2f, noteHz(C7), 0.35f, 0.25f);
        }}},
      // Score coins and the combo meter's rewards
      {"add_gold", {0.16f, [](Buffer& b) { bell(b, 0, 2093, 0.12f, 0.4f); }, 0.45f}},
      {"add_gold_more3",
       {0.38f,
        [](Buffer& b) {
          // Four bells climbing in whole tones from the pitch of "add_gold". The factor is
          // 2^(2k/12), so k = 3 gives 2093 * 1.414, about 2960 Hz.
          for (int k = 0; k < 4; ++k)
            bell(b, 0.06f * static_cast<float>(k), 2093.0f * std::exp2(static_cast<float>(k) * 2 / 12.0f), 0.14f,
                 0.35f);
        },
        0.5f}},
      {"flyCoin",
       {0.3f,
        [](Buffer& b) {
          sweepTone(b, Wave::Sine, 0, 800, 1700, 0.16f, 0.35f);
          bell(b, 0.15f, 2349, 0.12f, 0.35f);
        },
        0.5f}},
      {"hit_wild_card",
       {0.95f,
        [](Buffer& b) {
          // Magic: a shimmering climb with an echo.
          const float notes[] = {C5, E5, G5, C6, E6};
          for (int k = 0; k < 5; ++k) {
            Voice v = osc(Wave::Triangle, noteHz(notes[k]), 0.18f, pluckEnv(0.3f), 0.35f);
            v.vibratoHz = 7;
            v.vibratoDepth = 0.25f;
            b.add(v, 0.07f * static_cast<float>(k));
          }
          // Repeats what is in the buffer by now, so it must stay after the notes. The last note
          // starts at 0.28 s, and the clip's 0.95 s leave room for the repeats.
          b.echo(0.11f, 0.45f, 3);
        }}},
      {"hit_card",
       {0.65f,
        [](Buffer& b) {
          whoosh(b, 0, 0.2f, 900, 3500, 0.35f, 29);
          chime(b, 0.15f, noteHz(G5), 0.3f, 0.5f);
          chime(b, 0.27f, noteHz(D6), 0.35f, 0.5f);
        }}},
      {"hit_coin",
       {0.65f,
        [](Buffer& b) {
          Voice v1 = osc(Wave::Square, noteHz(A5), 0.08f, {0.002f, 0.05f, 0.5f, 0.03f}, 0.25f);
          v1.cutoff = 5000;
          b.add(v1, 0);
          Voice v2 = osc(Wave::Square, noteHz(E6), 0.3f, pluckEnv(0.35f), 0.25f);
          v2.cutoff = 6000;
          // E6 is a fifth above A5 and enters at 0.08 s, just as the held time of the first note
          // ends, so the two read as one quick upward step.
          b.add(v2, 0.08f);
          for (int k = 0; k < 3; ++k) bell(b, 0.2f + 0.08f * static_cast<float>(k), 2637, 0.15f, 0.2f);
        }}},
      // Round end
      {"fire_end",
       {0.4f,
        [](Buffer& b) {
          whoosh(b, 0, 0.35f, 6000, 400, 0.6f, 37);
          thump(b, 0, 420, 120, 0.12f, 0.5f);
        },
        0.6f}},
      {"levelcomplete",
       {1.7f,
        [](Buffer& b) {
          arpeggio(b, 0, {C5, E5, G5}, 0.13f, 0.3f, 0.5f);
          // The arpeggio's three notes start 0.13 s apart, so 0.39 s is where a fourth would fall
          // and the chord lands in rhythm. "win2" does the same with 4 * 0.09 = 0.36 s. A new
          // spacing needs a new start time here.
          chord(b, Wave::Triangle, 0.39f, {C5, E5, G5, C6}, 0.7f, 0.22f, 4000);
          bell(b, 0.39f, noteHz(C6), 0.9f, 0.35f);
        }}},
      {"win2",
       {1.3f,
        [](Buffer& b) {
          arpeggio(b, 0, {G4, C5, E5, G5}, 0.09f, 0.25f, 0.45f);
          chord(b, Wave::Saw, 0.36f, {C5, G5, C6}, 0.5f, 0.12f, 2500);
        }}},
      {"winbox",
       {0.9f,
        [](Buffer& b) {
          thump(b, 0, 220, 440, 0.12f, 0.5f);
          whoosh(b, 0.05f, 0.3f, 2000, 6000, 0.25f, 41);
          bell(b, 0.18f, noteHz(E6), 0.6f, 0.4f);
          bell(b, 0.3f, noteHz(G6), 0.5f, 0.3f);
        }}},
      {"Collect3Stars",
       {1.1f,
        [](Buffer& b) {
          for (int k = 0; k < 3; ++k)
            bell(b, 0.16f * static_cast<float>(k), noteHz(E6 + 3.0f * static_cast<float>(k)), 0.5f, 0.4f);
          whoosh(b, 0.4f, 0.6f, 7000, 10000, 0.1f, 43);
        }}},
      {"popup_star1", {0.55f, [](Buffer& b) { bell(b, 0, noteHz(C6), 0.45f, 0.5f); }}},
      {"popup_star2", {0.55f, [](Buffer& b) { bell(b, 0, noteHz(E6), 0.45f, 0.5f); }}},
      {"popup_star3",
       {0.65f,
        [](Buffer& b) {
          // G6 completes the C major chord begun by popup_star1 (C6) and popup_star2 (E6), so the
          // three heard in turn form one rising figure. The extra C7 sets off the last star.
          bell(b, 0, noteHz(G6), 0.5f, 0.5f);
          bell(b, 0.06f, noteHz(C7), 0.45f, 0.25f);
        }}},
      {"starhit",
       {0.45f,
        [](Buffer& b) {
          thump(b, 0, 300, 150, 0.1f, 0.5f);
          bell(b, 0.02f, noteHz(B6), 0.35f, 0.35f);
        }}},
      {"streaks1",
       {1.1f,
        [](Buffer& b) {
          whoosh(b, 0, 0.6f, 400, 5000, 0.4f, 47);
          arpeggio(b, 0.3f, {D5, G5, B5, D6}, 0.08f, 0.35f, 0.4f);
        }}},
      // Chests, boxes, rewards
      {"box_open",
       {0.9f,
        [](Buffer& b) {
          Voice creak = osc(Wave::Saw, 90, 0.3f, {0.03f, 0.1f, 0.7f, 0.08f}, 0.25f);
          creak.freqEnd = 130;
          creak.vibratoHz = 18;
          creak.vibratoDepth = 1.5f;
          creak.cutoff = 900;
          b.add(creak, 0);
          // Comes as the creak dies away, since that is held for 0.3 s and released over 0.08 s.
          thump(b, 0.35f, 330, 500, 0.08f, 0.4f);
          arpeggio(b, 0.42f, {C6, E6, G6}, 0.06f, 0.35f, 0.35f);
        }}},
      {"chest_open",
       {1.0f,
        [](Buffer& b) {
          // Lower than the creak of "box_open" (70 to 105 Hz against 90 to 130) and with a slower,
          // deeper wobble, which makes the chest sound heavier than the box.
          Voice creak = osc(Wave::Saw, 70, 0.35f, {0.03f, 0.1f, 0.7f, 0.08f}, 0.3f);
          creak.freqEnd = 105;
          creak.vibratoHz = 15;
          creak.vibratoDepth = 2.0f;
          creak.cutoff = 700;
          b.add(creak, 0);
          whoosh(b, 0.38f, 0.4f, 2000, 8000, 0.3f, 53);
          bell(b, 0.45f, noteHz(A5), 0.5f, 0.35f);
          bell(b, 0.52f, noteHz(E6), 0.45f, 0.3f);
        }}},
      {"chest_card",
       {0.3f,
        [](Buffer& b) {
          whoosh(b, 0, 0.25f, 1500, 5000, 0.5f, 59);
          tick(b, 0.22f, 0.4f, 5000, 61);
        },
        0.6f}},
      {"chest_land",
       {0.35f,
        [](Buffer& b) {
          thump(b, 0, 160, 60, 0.25f, 0.9f);
          tick(b, 0, 0.3f, 1500, 67);
        },
        0.7f}},
      {"reward",
       {0.9f,
        [](Buffer& b) {
          arpeggio(b, 0, {C5, E5, G5, B5, C6}, 0.07f, 0.4f, 0.4f);
          chord(b, Wave::Triangle, 0.3f, {C5, E5, G5}, 0.3f, 0.12f, 3000);
        }}},
      {"collect",
       {0.28f,
        [](Buffer& b) {
          sweepTone(b, Wave::Triangle, 0, 600, 1200, 0.12f, 0.4f);
          chime(b, 0.1f, noteHz(A5), 0.16f, 0.4f);
        },
        0.6f}},
      {"harvest",
       {0.8f,
        [](Buffer& b) {
          whoosh(b, 0, 0.4f, 1500, 3000, 0.3f, 71);
          // The pitch cycles through 1900, 2080 and 2260 Hz, so the five bells jingle instead of
          // running up a scale.
          for (int k = 0; k < 5; ++k)
            bell(b, 0.2f + 0.07f * static_cast<float>(k), 1900.0f + 180.0f * static_cast<float>(k % 3), 0.15f, 0.3f);
        }}},
      {"magic_complete",
       {1.1f,
        [](Buffer& b) {
          Voice v = osc(Wave::Triangle, 500, 0.6f, {0.05f, 0.1f, 0.8f, 0.3f}, 0.3f);
          v.freqEnd = 2000;
          v.vibratoHz = 9;
          v.vibratoDepth = 0.4f;
          b.add(v, 0);
          whoosh(b, 0, 0.9f, 4000, 10000, 0.12f, 73);
          bell(b, 0.6f, noteHz(C7), 0.4f, 0.3f);
        }}},
      {"bring_start_en",
       {1.0f,
        [](Buffer& b) {
          whoosh(b, 0, 0.4f, 600, 3500, 0.4f, 79);
          // F5 + 1 is F sharp, which makes this D major; a plain F5 would turn it into D minor.
          chord(b, Wave::Triangle, 0.3f, {D5, F5 + 1, A5}, 0.35f, 0.18f, 3000);
          bell(b, 0.3f, noteHz(D6), 0.5f, 0.3f);
        }}},
      // Stickers and missions
      {"paster",
       {0.28f,
        [](Buffer& b) {
          tick(b, 0, 0.8f, 3000, 83);
          thump(b, 0, 240, 120, 0.12f, 0.5f);
        },
        0.6f}},
      {"paster1",
       {0.85f,
        [](Buffer& b) {
          // Paper tearing: a burst of rough crackles.
          for (int k = 0; k < 18; ++k) {
            Voice v = osc(Wave::Noise, 6000.0f + 400.0f * static_cast<float>(k % 4), 0.02f,
                          {0.002f, 0.02f, 0.3f, 0.02f}, 0.4f);
            v.cutoff = 3500;
            v.seed = 90u + static_cast<uint32_t>(k);
            // Crackles start every 40 ms, the last at 17 * 0.04 = 0.68 s, which leaves it time to
            // finish within the 0.85 s clip.
            b.add(v, 0.04f * static_cast<float>(k));
          }
        },
        0.6f}},
      {"challenge_complete",
       {0.85f,
        [](Buffer& b) {
          bell(b, 0, noteHz(G5), 0.4f, 0.45f);
          bell(b, 0.15f, noteHz(C6), 0.6f, 0.45f);
        }}},
      {"diary_complete",
       {0.95f,
        [](Buffer& b) {
          arpeggio(b, 0, {E5, A5, C6}, 0.12f, 0.45f, 0.45f);
        }}},
  };
  return recipes;
}

// The music: eight bars of slow, soft chords with an arpeggio on top and a plain bass,
// rendered with wrap-around so the last bar rings into the first and the loop has no seam.
// Nothing once `stop` is set: the game is closing, and the rest of the tune (and its
// finishing passes over all 24 seconds) would be made for nobody.
std::optional<SoundClip> makeMusic(const std::atomic<bool>* stop) {
  constexpr float kBar = 3.0f;  // 80 beats a minute, four beats a bar
  constexpr int kBars = 8;
  // Exactly 8 * 3 = 24 s, with no room for a tail. The voices below are therefore added with
  // wrap-around, and what rings past the end continues at the start.
  Buffer b(kBar * kBars, kMusicRate);
  // `stop` is null when a clip is made on request, and then nothing cuts the work short.
  b.giveUpWhen(stop);
  struct Harmony {
    float root;
    std::array<float, 3> chordNotes;
  };
  // Roots lie an octave or two below the chords: C4 - 12 is C3 and A4 - 24 is A2. The bars run C,
  // Am, F, G, C, Em, F, G, and the closing G leads back to the opening C when the loop turns.
  const std::array<Harmony, kBars> bars = {{
      {C4 - 12, {C4, E4, G4}},
      {A4 - 24, {C4, E4, A4}},
      {F4 - 12, {C4, F4, A4}},
      {G4 - 12, {D4, G4, B4}},
      {C4 - 12, {E4, G4, C5}},
      {E4 - 12, {E4, G4, B4}},
      {F4 - 12, {F4, A4, C5}},
      {G4 - 12, {D4, G4, B4}},
  }};
  for (int bar = 0; bar < kBars; ++bar) {
    // Tested before each bar and once more after the last, so that closing does not wait for the
    // remaining bars or for the passes over the whole buffer.
    if (b.givenUp()) return std::nullopt;
    const float t0 = kBar * static_cast<float>(bar);
    const Harmony& h = bars[static_cast<size_t>(bar)];
    for (float n : h.chordNotes) {
      // Held for 2.6 s with a release of 1.2 s, the pad lasts 3.8 s and overlaps the next bar by
      // 0.8 s, so the chords melt into each other without a gap.
      Voice pad = osc(Wave::Triangle, noteHz(n), kBar - 0.4f, {0.6f, 0.8f, 0.7f, 1.2f}, 0.1f);
      pad.cutoff = 1200;
      pad.vibratoHz = 4.5f;
      pad.vibratoDepth = 0.06f;
      b.add(pad, t0, true);
    }
    // `beat` counts half bars here: the root sounds at 0 and at 1.5 s of each bar.
    for (int beat = 0; beat < 2; ++beat) {
      Voice bass = osc(Wave::Sine, noteHz(h.root), 1.2f, {0.02f, 0.5f, 0.5f, 0.4f}, 0.22f);
      b.add(bass, t0 + 1.5f * static_cast<float>(beat), true);
    }
    // Arpeggio: up the chord and its octave, then back down, in eighths.
    const std::array<float, 8> pattern = {h.chordNotes[0] + 12, h.chordNotes[1] + 12, h.chordNotes[2] + 12,
                                          h.chordNotes[0] + 24, h.chordNotes[2] + 12, h.chordNotes[1] + 12,
                                          h.chordNotes[0] + 12, h.chordNotes[1] + 12};
    // Eight steps of 0.375 s fill the 3 s bar. The first bar plays C5, E5, G5, C6, G5, E5, C5, E5.
    for (size_t k = 0; k < pattern.size(); ++k) {
      const float at = t0 + 0.375f * static_cast<float>(k);
      // Steps 0 and 4 are stressed. They fall at 0 and 1.5 s, together with the two bass notes.
      const float accent = (k % 4 == 0) ? 1.0f : 0.75f;
      b.add(osc(Wave::Sine, noteHz(pattern[k]), 0.7f, pluckEnv(0.7f), 0.1f * accent), at, true);
    }
  }
  if (b.givenUp()) return std::nullopt;
  b.lowPass(3000);
  // Follows the low-pass because filtering changes the peak. The music's peak of 0.5 stays below
  // the 0.8 that effects have by default, so they stand out over it.
  b.normalize(0.5f);
  // There is no fade-out as in makeClip: it would be heard as a dip each time the loop turns.
  return SoundClip{SoundBank::kMusicName, kMusicRate, b.toPcm16()};
}

// "match_card7" -> 7 for prefix "match_card"; 0 when the name is not prefix + a number.
int seriesNumber(const std::string& name, const std::string& prefix) {
  // The name must be longer than the prefix, which also ensures that the character read in the
  // final return exists.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    // Testing n before it is multiplied keeps it from overflowing on a long run of digits: it can
    // reach at most 1000 * 10 + 9 = 10009 before the next digit is refused.
    if (name[i] < '0' || name[i] > '9' || n > 1000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  // A leading zero is refused, so each sound of a series has one spelling: "match_card7" gives 7
  // but "match_card07" gives 0.
  return name[prefix.size()] == '0' ? 0 : n;
}

std::optional<Recipe> recipeFor(const std::string& name) {
  if (const auto it = fixedRecipes().find(name); it != fixedRecipes().end()) return it->second;
  // "match_card_fire" first: it also starts with "match_card".
  if (const int n = seriesNumber(name, "match_card_fire"); n >= 1 && n <= SoundBank::kFireSeries) return fireRecipe(n);
  if (const int n = seriesNumber(name, "match_card"); n >= 1 && n <= SoundBank::kMatchSeries) return matchRecipe(n);
  if (const int n = seriesNumber(name, "card_flip_"); n >= 1 && n <= SoundBank::kFlipSeries) return flipSeriesRecipe(n);
  // A number outside its series ends here too, so "match_card0" has no recipe, just like an
  // unknown name.
  return std::nullopt;
}

}  // namespace

// The fixed names come first, then the three series in counting order. The music is not added
// here; clipPaths and makeEverything append it themselves.
const std::vector<std::string>& SoundBank::soundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& entry : fixedRecipes()) out.push_back(entry.first);
    for (int n = 1; n <= kMatchSeries; ++n) out.push_back("match_card" + std::to_string(n));
    for (int n = 1; n <= kFireSeries; ++n) out.push_back("match_card_fire" + std::to_string(n));
    for (int n = 1; n <= kFlipSeries; ++n) out.push_back("card_flip_" + std::to_string(n));
    return out;
  }();
  return names;
}

namespace {

// The clip `name`, or nothing when the name is not the game's or `stop` was set meanwhile.
std::optional<SoundClip> makeClip(const std::string& name, const std::atomic<bool>* stop) {
  if (name == SoundBank::kMusicName) return makeMusic(stop);
  const auto recipe = recipeFor(name);
  if (!recipe) return std::nullopt;
  Buffer b(recipe->seconds);
  b.giveUpWhen(stop);
  recipe->build(b);
  // A buffer that gave up may hold only part of the sound, so it is dropped and not returned as a
  // clip.
  if (b.givenUp()) return std::nullopt;
  b.normalize(recipe->level);
  b.fadeOut(0.008f);  // no click where a ringing partial is cut
  return SoundClip{name, b.sampleRate(), b.toPcm16()};
}

// Every effect and the music. The music and two halves of the effects are made on three
// threads at once (each clip is independent), which more than halves the start-up wait.
// In the background (the game's start-up) all three are threads of their own at the lowest
// priority, so that the first frames win the processor; the caller's thread keeps its own.
std::vector<SoundClip> makeEverything(const std::atomic<bool>* stop, bool background) {
  const std::vector<std::string>& names = SoundBank::soundNames();
  const size_t half = names.size() / 2;
  // Renders the names from `from` up to but not including `to`. The list is captured by reference,
  // which holds because it is a static that outlives the threads.
  auto range = [&names, stop, background](size_t from, size_t to) {
    if (background) engine::lowerThisThreadsPriority();
    std::vector<SoundClip> out;
    for (size_t i = from; i < to; ++i) {
      std::optional<SoundClip> clip = makeClip(names[i], stop);
      if (!clip) break;  // given up: the game is closing
      out.push_back(std::move(*clip));
    }
    return out;
  };
  // The async policy matters: with the default one the work could be put off until get() and then
  // run on the caller's thread, one piece after another.
  auto music = std::async(std::launch::async, [stop, background] {
    if (background) engine::lowerThisThreadsPriority();
    return makeMusic(stop);
  });
  auto firstHalf = std::async(std::launch::async, range, size_t{0}, half);
  // Waits for the second half at once, in either mode, so the music and the first half must have
  // been started before this line to run beside it.
  std::vector<SoundClip> clips =
      background ? std::async(std::launch::async, range, half, names.size()).get() : range(half, names.size());
  std::vector<SoundClip> first = firstHalf.get();
  // Puts the first half back in front, so the clips follow soundNames() with the music last. After
  // a stop each half may have ended early, and the gap can then lie in the middle of the list.
  clips.insert(clips.begin(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
  if (std::optional<SoundClip> tune = music.get()) clips.push_back(std::move(*tune));
  return clips;
}

}  // namespace

// Renders on the caller's thread. With no stop flag, an empty result means that the name is
// unknown.
std::optional<SoundClip> SoundBank::make(const std::string& name) { return makeClip(name, nullptr); }

std::vector<SoundClip> SoundBank::makeAll() { return makeEverything(nullptr, false); }

// Returns the clips that were finished before the stop, possibly none. All three threads have
// ended by then, so the flag has to live only as long as this call.
std::vector<SoundClip> SoundBank::makeInBackgroundUnlessStopped(const std::atomic<bool>& stop) {
  return makeEverything(&stop, true);
}

// Lists the paths without rendering anything. The prefix has to match the one in registerAll and
// AudioManger::clipFor, or the clips are not found.
std::vector<std::string> SoundBank::clipPaths() {
  std::vector<std::string> paths;
  for (const std::string& name : soundNames()) paths.push_back("Audios/" + name);
  paths.push_back(std::string("Audios/") + kMusicName);
  return paths;
}

// Blocks until everything is rendered and handed over, and the time reported covers both. Only
// clips the device accepted are counted, so the count can be lower than the number of paths.
SoundBank::Report SoundBank::registerAll(engine::AudioDevice& device) {
  const auto start = std::chrono::steady_clock::now();
  Report report;
  for (const SoundClip& clip : makeEverything(nullptr, false))
    if (device.addClip(std::string("Audios/") + clip.name, clip.samples, clip.sampleRate)) ++report.clips;
  report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return report;
}

bool SoundBank::writeAll(const std::filesystem::path& dir) {
  std::error_code ec;
  // A folder that exists already is no error, so writing into it again works.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    engine::logWarn("cannot create " + dir.string() + ": " + ec.message());
    return false;
  }
  bool ok = true;
  for (const SoundClip& clip : makeEverything(nullptr, false)) {
    const auto file = dir / (clip.name + ".wav");
    if (!engine::audio::writeWav(file, clip.samples, clip.sampleRate)) {
      engine::logWarn("cannot write " + file.string());
      // One failed file does not end the loop: the others are still written, and the caller learns
      // of the failure from the result.
      ok = false;
    }
  }
  return ok;
}

engine::AudioSource* SoundBank::addMusicPlayer(engine::Node& node) {
  auto* music = node.addComponent<engine::AudioSource>();
  // The clip is looked up once, now, under the path that registerAll uses.
  music->setClip(node.engine().audio().findClip(std::string("Audios/") + kMusicName));
  music->setLoop(true);
  music->setVolume(0.6f);
  // The music switch is read only at this moment, so changing it later does not reach this player
  // from here. The call also creates the sound player if there was none yet.
  music->setPlayOnAwake(AudioManger::getInstance().isMusic);
  return music;
}

}  // namespace tarnvale
