/* demo_tune: plays the demo's music, as 44100 Hz stereo floats on standard output. It does not use Tervyn.
 * At 96 beats a minute, each shot of the movie has two bars and its closing title one. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum { kRate = 44100, kBars = 9, kStepsPerBar = 8, kSamples = 23 * kRate };
static const double kStep = 60.0 / 96 / 2; /* seconds */
static const double kTurn = 6.283185307179586;

/* MIDI note numbers; 0 is a rest. The chords are C, Am, F, G, Am, F, Dm, G and C, with added ninths and sevenths. */
static const int kChords[kBars][5] = {{36, 55, 60, 62, 64}, {45, 52, 57, 60, 64}, {41, 53, 57, 60, 67},
                                      {43, 55, 59, 62, 67}, {45, 52, 57, 60, 64}, {41, 53, 57, 60, 64},
                                      {38, 53, 57, 60, 65}, {43, 55, 60, 62, 59}, {36, 55, 60, 64, 67}};
static const int kMelody[kBars][kStepsPerBar] = {
    {0, 0, 0, 0, 72, 0, 74, 0},    {76, 0, 0, 79, 76, 0, 0, 0},  {81, 0, 79, 0, 76, 0, 72, 74},
    {74, 0, 0, 0, 0, 0, 76, 79},   {84, 0, 0, 83, 81, 0, 76, 0}, {81, 0, 0, 79, 76, 0, 72, 0},
    {77, 0, 0, 76, 74, 0, 69, 72}, {74, 0, 0, 76, 74, 0, 71, 0}, {72, 0, 0, 0, 0, 0, 0, 0}};
static const int kArpeggio[kStepsPerBar] = {1, 2, 3, 4, 2, 3, 4, 3};

typedef struct {
    double level;
    double attack, decay; /* seconds */
    double brightness;    /* how strongly the overtone bends the tone at its start */
    double overtone;      /* a multiple of the tone's frequency */
} Voice;

static const Voice kBass = {0.20, 0.02, 1.1, 0.7, 1};
static const Voice kKeys = {0.085, 0.006, 0.55, 1.3, 1};
static const Voice kBell = {0.17, 0.004, 0.7, 0.8, 4};

static float sound[kSamples][2];

/* `pan` runs from 0, left, to 1. */
static void play(const Voice* voice, int note, int step, double pan) {
    const double hertz = 440 * pow(2, (note - 69) / 12.0);
    const int first = (int)(step * kStep * kRate);
    for (int i = 0; i < 7 * voice->decay * kRate && first + i < kSamples; ++i) {
        const double time = (double)i / kRate, phase = kTurn * hertz * time;
        const double envelope = voice->level * (1 - exp(-time / voice->attack)) * exp(-time / voice->decay);
        const double value = envelope * sin(phase + voice->brightness * exp(-5 * time) * sin(voice->overtone * phase));
        sound[first + i][0] += (float)(value * sqrt(1 - pan));
        sound[first + i][1] += (float)(value * sqrt(pan));
    }
}

/* Each side comes back on the other, three steps later. */
static void addEcho(void) {
    const int delay = (int)(3 * kStep * kRate);
    for (int i = delay; i < kSamples; ++i) {
        sound[i][0] += 0.22f * sound[i - delay][1];
        sound[i][1] += 0.22f * sound[i - delay][0];
    }
}

int main(void) {
    for (int step = 0; step < kBars * kStepsPerBar; ++step) {
        const int bar = step / kStepsPerBar, beat = step % kStepsPerBar;
        const int ending = bar == kBars - 1 && beat > 3;
        if (beat == 0) play(&kBass, kChords[bar][0], step, 0.5);
        if (!ending) play(&kKeys, kChords[bar][kArpeggio[beat]], step, beat % 2 ? 0.25 : 0.6);
        if (kMelody[bar][beat]) play(&kBell, kMelody[bar][beat], step, 0.6);
    }
    addEcho();
    return fwrite(sound, sizeof sound, 1, stdout) == 1 ? EXIT_SUCCESS : EXIT_FAILURE;
}
