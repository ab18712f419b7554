// "TervynTween.mjs": tweening of values over time, and the conversion of values into uniform floats.
// The vector classes are looked up in the global `Tervyn` at call time, because that object is put
// together after this module has run.

const linearProgress = (t, b, c, d) => (t / d) * c + b;

function Tween(target, from, to, duration, tweenCallback, begin, invert, scale) {
    this.target = target;
    this.from = from;
    this.to = to;
    this.duration = duration;
    this.actionFunction = tweenCallback || linearProgress;
    this.begin = begin || 0.0;
    this.invert = invert || false;
    this.scale = scale || 1.0;
}

// Writes the values at `time` into the target. Progress is not clamped: curves may overshoot.
Tween.prototype.seek = function (time) {
    if (!(this.duration > 0)) {
        return;
    }
    time = Math.max(0, Math.min(this.duration, time));
    if (this.invert) {
        time = this.duration - time;
    }
    for (const name in this.from) {
        const progress = this.actionFunction(time, this.begin, this.scale, this.duration);
        const from = this.from[name];
        const to = this.to[name];
        const Vector = [Tervyn.Vec3, Tervyn.Vec4, Tervyn.Vec2].find((type) => from instanceof type);
        if (Vector && to instanceof Vector) {
            this.target[name] = from.mix(to, progress);
        } else if (typeof from === "number") {
            this.target[name] = from + (to - from) * progress;
        }
    }
};

Tween.prototype.clear = function () {
    this.target = null;
    this.from = {};
    this.to = {};
    this.duration = 0;
    this.actionFunction = null;
};

// A curve maps 0..1 to 0..1; its easing function takes (time, offset, scale, duration).
const easing = (curve) => (t, b, c, d) => curve(t / d) * c + b;

const halves = (first, second) => (k) => (k < 0.5 ? first(2 * k) * 0.5 : second(2 * k - 1) * 0.5 + 0.5);

const family = (easeIn, easeOut, easeInOut = halves(easeIn, easeOut)) => ({
    In: easing(easeIn),
    Out: easing(easeOut),
    InOut: easing(easeInOut),
});

const polynomial = (n) => family((k) => k ** n, (k) => 1 - (1 - k) ** n);

// For curves that only come close to their ends.
const exactEnds = (curve) => (k) => (k === 0 || k === 1 ? k : curve(k));

const BACK_OVERSHOOT = 1.70158;
const BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525;
const backIn = (s) => (k) => k * k * ((s + 1) * k - s);
const backOut = (s) => (k) => (k - 1) ** 2 * ((s + 1) * (k - 1) + s) + 1;

function bounceOut(k) {
    const arc = (centre, height) => 7.5625 * (k - centre / 2.75) ** 2 + height;
    if (k < 1 / 2.75) {
        return arc(0, 0);
    }
    if (k < 2 / 2.75) {
        return arc(1.5, 0.75);
    }
    return k < 2.5 / 2.75 ? arc(2.25, 0.9375) : arc(2.625, 0.984375);
}

const linear = (t, b, c, d) => linearProgress(t, b || 0, c || 1, d || 1);

Tween.Easing = {
    Linear: linear,
    Floor: (t, b, c, d) => Math.floor(linear(t, b, c, d)),
    Quadratic: polynomial(2),
    Cubic: polynomial(3),
    Quartic: polynomial(4),
    Quintic: polynomial(5),
    Sinusoidal: family((k) => 1 - Math.cos((k * Math.PI) / 2), (k) => Math.sin((k * Math.PI) / 2)),
    Exponential: family(exactEnds((k) => 1024 ** (k - 1)), exactEnds((k) => 1 - 2 ** (-10 * k))),
    Circular: family((k) => 1 - Math.sqrt(1 - k * k), (k) => Math.sqrt(1 - (1 - k) ** 2)),
    Elastic: family(
        exactEnds((k) => -(2 ** (10 * (k - 1))) * Math.sin((k - 1.1) * 5 * Math.PI)),
        exactEnds((k) => 2 ** (-10 * k) * Math.sin((k - 0.1) * 5 * Math.PI) + 1)),
    Back: family(backIn(BACK_OVERSHOOT), backOut(BACK_OVERSHOOT),
        halves(backIn(BACK_IN_OUT_OVERSHOOT), backOut(BACK_IN_OUT_OVERSHOOT))),
    Bounce: family((k) => 1 - bounceOut(1 - k), bounceOut),
};

function createTween(target, from, to, duration, tweenCallback, begin, invert, scale) {
    return new Tween(target || {}, from || {}, to || {}, duration || 1, tweenCallback, begin, invert, scale);
}

// The floats that a value stands for as a uniform. An array is judged by its first element.
function objectToArray(obj) {
    if (Array.isArray(obj)) {
        if (obj[0] instanceof Tervyn.Vec2) {
            return obj.flatMap((v) => [v.x, v.y]);
        }
        if (obj[0] instanceof Tervyn.Vec3) {
            return obj.flatMap((v) => [v.x, v.y, v.z]);
        }
        return typeof obj[0] === "number" ? obj : [];
    }
    if (obj instanceof Tervyn.Vec3) {
        return [obj.x, obj.y, obj.z];
    }
    if (obj instanceof Tervyn.Vec2) {
        return [obj.x, obj.y];
    }
    return typeof obj === "number" ? [obj] : [];
}

export { Tween, createTween, objectToArray };
