// A pen paints the picture in, row by row.
const ROWS = 1;

class Brush {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        this.picture = context.getFilter();
        this.picture.enableWriting(true, ROWS);
        this.pen = context.getFilter("pen");
        this.penSize = this.picture.getConfiguration("penSize") * context.getTextureRect().getSize().y;
    }

    onSeek(time) {
        this.picture.writingProgress = time / this.duration;
        const tip = this.picture.getWritingTouchPoint();
        // The tip is the image's bottom-left corner.
        const size = tip && time < this.duration ? this.penSize : 0;
        this.pen.original = new Tervyn.Rect(tip?.x ?? 0, (tip?.y ?? 0) - size, size, size);
    }

    onClear() {}
}

export const exports = { brush: Brush };
