// The item's karaoke colour runs through the letters at an even pace. Letters whose ink another letter's glyph draws,
// as in a ligature, take none of its time.
class Karaoke {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        text.kokEnabled = true;
        const letters = Array.from({ length: text.getCharsSize() }, (_, index) => text.getChar(index));
        this.letters = letters.filter((letter) => !letter.drawsNothing());
    }

    onSeek(time) {
        const sung = (this.letters.length * time) / this.duration;
        this.letters.forEach((letter, index) => {
            letter.kokOffset = Math.min(Math.max(sung - index, 0), 1);
        });
    }

    onClear() {}
}

export const exports = { karaoke: Karaoke };
