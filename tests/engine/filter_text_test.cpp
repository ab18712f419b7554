// A host's filter texts: what they may do to pictures and sound, and that they open nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/files.h"
#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 5s;
constexpr auto kPokeInterval = 50ms;
constexpr char kPathMark[] = "PATH";

struct HostileText {
    std::string_view text;  // PATH stands for the file
    bool sound = false;
};

// The texts of the audit, every file-naming option of the filters that texts may use, named and by position, and
// filters that open files of their own.
constexpr HostileText kHostileTexts[] = {
    {"split[a][b];[b]palettegen=stats_mode=single[p];[a][p]paletteuse=new=1:debug_kdtree=PATH"},
    {"asr=logfn=PATH", true},
    {"asr=hmm=PATH", true},
    {"asr=dict=PATH", true},
    {"asr=lm=PATH", true},
    {"drawtext=textfile=PATH"},
    {"drawtext=text=a:fontfile=PATH"},
    {"drawtext=PATH"},
    {"ass=PATH"},
    {"ass=filename=x.ass:fontsdir=PATH"},
    {"subtitles=PATH"},
    {"selectivecolor=psfile=PATH"},
    {"curves=psfile=PATH"},
    {"curves=plot=PATH"},
    {"lut1d=PATH"},
    {"lut1d=file=PATH"},
    {"lut3d=PATH"},
    {"lut3d=file=PATH"},
    {"cellauto=filename=PATH"},
    {"life=filename=PATH"},
    {"showcqt=fontfile=PATH", true},
    {"showcqt=font=PATH", true},
    {"showcqt=axisfile=PATH", true},
    {"libplacebo=custom_shader_path=PATH"},
    {"arnndn=PATH", true},
    {"arnndn=model=PATH", true},
    {"sofalizer=sofa=PATH", true},
    {"fieldhint=hint=PATH"},
    {"nnedi=weights=PATH"},
    {"flite=textfile=PATH", true},
    {"metadata=print:file=PATH"},
    {"ametadata=print:file=PATH", true},
    {"deshake=filename=PATH"},
    {"firequalizer=dumpfile=PATH", true},
    {"split[a][b];[a][b]psnr=stats_file=PATH"},
    {"split[a][b];[a][b]psnr=f=PATH"},
    {"split[a][b];[a][b]ssim=stats_file=PATH"},
    {"split[a][b];[a][b]ssim=f=PATH"},
    {"split[a][b];[a][b]vmafmotion=stats_file=PATH"},
    {"movie=PATH"},
    {"amovie=PATH", true},
    {"split[a][b];[b]removelogo=PATH[c];[a][c]overlay"},
    // A value by position takes the place after that of the value before, named or not.
    {"deshake=x=-1:-1:-1:-1:16:16:3:8:125:0:PATH"},
    {"deshake=search=exhaustive:PATH"},
    {"metadata=mode=print:expr=1:PATH"},
    {"ametadata=mode=print:expr=1:PATH", true},
    {"firequalizer=scale=linlin:PATH", true},
    {"selectivecolor=blacks=0:PATH"},
    {"curves=all=0/0 1/1:PATH"},
    {"split[a][b];[b]scale=16:16[p];[a][p]paletteuse=alpha_threshold=128:PATH"},
    {"sws_flags=flags=bicubic;metadata=print:file=PATH"},
};

std::string withPath(std::string_view text, const std::string& path) {
    std::string filled(text);
    return filled.replace(filled.find(kPathMark), std::strlen(kPathMark), path);
}

// A check that opens a FIFO waits for its other end; opening that end lets it go on, so that the test ends. A writer
// then finds no reader, which must not end the test.
void freeFifo(const std::string& fifo) {
    for (const int mode : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
        const int descriptor = ::open(fifo.c_str(), mode);
        if (descriptor >= 0) ::close(descriptor);
    }
}

class FilterTextTest : public testing::Test {
protected:
    int32_t check(const HostileText& text, const std::string& path) {
        const std::string filled = withPath(text.text, path);
        return text.sound ? apiCheckAudioFFmpegFilter(slide, filled.c_str())
                          : apiCheckVideoFFmpegFilter(filled.c_str());
    }

    Picture filtered(SlideSource* source, const char* text) {
        EXPECT_EQ(apiSetMediaVideoFFmpegFilter(slide, source, text), kOk) << text;
        return slide.at(0).back().picture;
    }

    TestSlide slide;
};

TEST_F(FilterTextTest, RefusesTextsThatNameFilesAndOpensNothing) {
    const std::string fifo = scratchPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string victim = scratchFile("victim", "precious");
    const std::string absent = scratchPath("fresh/absent");
    std::filesystem::create_directories(std::filesystem::path(absent).parent_path());
    const auto pipeSignal = std::signal(SIGPIPE, SIG_IGN);

    for (const HostileText& text : kHostileTexts) {
        for (const std::string& path : {fifo, victim, absent}) {
            SCOPED_TRACE(withPath(text.text, path));
            auto result = std::async(std::launch::async, [&] { return check(text, path); });
            bool hung = false;
            while (result.wait_for(hung ? kPokeInterval : kPatience) == std::future_status::timeout) {
                hung = true;
                freeFifo(fifo);
            }
            EXPECT_FALSE(hung) << "opened the FIFO";
            EXPECT_THAT(result.get(), IsError(ErrorKind::Invalid));
        }
    }
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    std::signal(SIGPIPE, pipeSignal);
}

TEST_F(FilterTextTest, RefusesWhatIsNotOnTheList) {
    SlideSource* source = slide.addClip(Picture::quadrants(200, 100).save(scratchPath("q.png")), 0, kSec).source;
    SlideAudio* audio = apiAddAudioStream(slide);
    for (const char* text : {"scale=no_such_option=1", "hflip=1", "reverse", "realtime", "sendcmd=c='0 hflip'",
                             "hflip [out] x", "hwupload", "color=red", "nullsink", "vflip,"}) {
        EXPECT_THAT(apiSetMediaVideoFFmpegFilter(slide, source, text), IsError(ErrorKind::Invalid)) << text;
    }
    // They give nothing before the end, or nothing at all, which exports silence.
    for (const char* text : {"areverse", "aselect=0", "volume=2,aselect='lt(t,-1)'"}) {
        EXPECT_THAT(apiSetAudioMediaFFmpegFilter(slide, audio, text), IsError(ErrorKind::Invalid)) << text;
    }
}

TEST_F(FilterTextTest, RefusesATextTooLongToReadInGoodTime) {
    std::string chain = "hflip";
    while (chain.size() < 1024 * 1024) chain += ",hflip";
    EXPECT_THAT(apiCheckVideoFFmpegFilter(chain.c_str()), IsError(ErrorKind::Invalid));
}

std::string repeated(std::string_view part, int times, std::string_view between) {
    std::string text(part);
    for (int i = 1; i < times; ++i) (text += between) += part;
    return text;
}

// Reading them would take FFmpeg minutes or hours, and running them many times the time and memory of the chain.
TEST_F(FilterTextTest, RefusesATextThatAsksForTooManyPadsOrFiltersAtOnce) {
    struct Asked {
        std::string text;
        bool sound = false;
    };
    const Asked refused[] = {
        {"vstack=inputs=100000"},
        {"xstack=grid=hd720"},
        {"xstack=inputs=2:grid=9x8"},
        {"hstack=inputs=65"},
        {"split=100000"},
        {"select=n=65"},
        {"concat=n=22:v=2:a=1"},
        {"vstack=inputs='2*50000'"},
        {"vstack=inputs=99999999999999999999"},
        {"interleave=n=65"},
        {"streamselect=inputs=2:map=" + repeated("0", 65, " ")},
        {"segment=frames=" + repeated("1", 65, "|")},
        {"asplit=outputs=65", true},
        {"amix=inputs=65", true},
        {"join=inputs=100000", true},
        {"channelsplit=channel_layout=200c", true},
        {"asegment=samples=" + repeated("1", 65, "|"), true},
        {repeated("null", 13107, ",")},
        {repeated("hflip", 1000, ",")},
    };
    for (const Asked& text : refused) {
        SCOPED_TRACE(text.text.substr(0, 80));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_THAT(text.sound ? apiCheckAudioFFmpegFilter(slide, text.text.c_str())
                               : apiCheckVideoFFmpegFilter(text.text.c_str()),
                    IsError(ErrorKind::Invalid));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    }
    for (const std::string& text : {std::string("xstack=grid=8x8"), std::string("hstack=inputs=64"),
                                    std::string("split=64"), std::string("concat=n=21:v=2:a=1"),
                                    std::string("streamselect=inputs=2:map=1 0"), repeated("hflip", 256, ",")}) {
        EXPECT_EQ(apiCheckVideoFFmpegFilter(text.c_str()), kOk) << text.substr(0, 80);
    }
    EXPECT_EQ(apiCheckAudioFFmpegFilter(slide, "asplit=3,amix=inputs=3"), kOk);
}

// FFmpeg adds the options of the scalers after the arguments of each scale filter, where a quote that the filter's
// own value holds takes in the ";" that ended them, and what follows is an option of that filter.
TEST_F(FilterTextTest, JudgesTheOptionsOfTheScalersWhereFfmpegUsesThem) {
    for (const char* text : {"sws_flags=a':extra_hw_frames=1;scale=in_color_matrix=\\'bt709",
                             "sws_flags=a':extra_hw_frames=1;hflip,scale@small=in_color_matrix=\\'bt709"}) {
        EXPECT_THAT(apiCheckVideoFFmpegFilter(text), IsError(ErrorKind::Invalid)) << text;
    }
    SlideSource* source = slide.addClip(Picture::quadrants(200, 100).save(scratchPath("q.png")), 0, kSec).source;
    for (const char* text :
         {"sws_flags=neighbor;scale=40:20", "sws_flags=neighbor;scale@small=w=40:h=20,hflip,hflip"}) {
        EXPECT_THAT(filtered(source, text), HasQuadrants(kRed, kGreen, kBlue, kYellow, 6)) << text;
    }
}

// Options that the tables of a filter hold beyond those its help shows, such as the video size of the scalers.
TEST_F(FilterTextTest, TakesEveryOptionOfTheFiltersTables) {
    for (const char* text :
         {"scale=s=640x360", "scale=size=hd720", "split[a][b];[a][b]scale2ref=size=hd720[c][d];[d][c]overlay",
          "tinterlace=4:flags=low_pass_filter", "spp=bits_per_sample=8"}) {
        EXPECT_EQ(apiCheckVideoFFmpegFilter(text), kOk) << text;
    }
    SlideSource* source = slide.addClip(Picture::quadrants(200, 100).save(scratchPath("q.png")), 0, kSec).source;
    EXPECT_THAT(filtered(source, "crop=w=100:h=100:x=100:y=0,scale=s=40x20"),
                HasQuadrants(kGreen, kGreen, kYellow, kYellow, 6));
}

TEST_F(FilterTextTest, CommonPictureChainsStillChangeThePixels) {
    SlideSource* source = slide.addClip(Picture::quadrants(200, 100).save(scratchPath("q.png")), 0, kSec).source;
    const Rgba cyan{0, 255, 255}, magenta{255, 0, 255};
    // The grey of each colour is its luma: 0.299 red + 0.587 green + 0.114 blue.
    const Rgba greyOfRed{76, 76, 76}, greyOfGreen{150, 150, 150}, greyOfBlue{29, 29, 29}, greyOfYellow{226, 226, 226};
    EXPECT_THAT(filtered(source, "negate"), HasQuadrants(cyan, magenta, kYellow, kBlue, 6));
    EXPECT_THAT(filtered(source, "hflip=enable='gte(t,0)',vflip"), HasQuadrants(kYellow, kBlue, kGreen, kRed, 6));
    EXPECT_THAT(filtered(source, "colorchannelmixer=rr=0:rb=1:bb=0:br=1"), HasQuadrants(kBlue, kGreen, kRed, cyan, 6));
    EXPECT_THAT(filtered(source, "crop=w=100:50:100:50,scale=40:20"),
                HasQuadrants(kYellow, kYellow, kYellow, kYellow, 6));
    EXPECT_THAT(filtered(source, "hue=s=0"), HasQuadrants(greyOfRed, greyOfGreen, greyOfBlue, greyOfYellow, 6));
    EXPECT_THAT(filtered(source, "eq=saturation=0"), HasQuadrants(greyOfRed, greyOfGreen, greyOfBlue, greyOfYellow, 6));
    const Picture brighter = filtered(source, "eq=brightness=0.25");
    const Picture darker = filtered(source, "colorlevels=romax=0.5:gomax=0.5:bomax=0.5");
    EXPECT_THAT(darker, HasQuadrants({128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0}, 6));
    EXPECT_GT(brighter.at(150, 75).b, 40);
    EXPECT_GT(brighter.at(50, 75).r, 40);
}

TEST_F(FilterTextTest, CommonSoundChainsStillChangeTheSamples) {
    SlideAudio* audio = apiAddAudioMedia2(slide, makeTone("tone.wav", 2, 200, 0.5).c_str(), 0, 0, 2);
    struct Expected {
        const char* text;
        double level;  // from 0.6 to 0.9 s
        double hz;
    };
    for (const Expected& expected : {
             Expected{"volume=0.5", 0.25, 200},
             {"lowpass=f=3000", 0.5, 200},
             {"highpass=f=3000,volume=100", 0.22, 200},
             {"equalizer=f=200:t=o:w=1:g=-20", 0.05, 200},
             {"atempo=2", 0.5, 200},
             {"asetrate=88200,aresample=44100", 0.5, 400},
             // The echo comes back in phase after half a second: (0.8 + 0.5) x 0.5 x 0.9.
             {"aecho=0.8:0.9:500:0.5", 0.585, 200},
         }) {
        SCOPED_TRACE(expected.text);
        ASSERT_EQ(apiSetAudioMediaFFmpegFilter(slide, audio, expected.text), kOk);
        const Sound sound = slide.mix();
        EXPECT_NEAR(sound.level(0.6, 0.9), expected.level, 0.02);
        EXPECT_NEAR(sound.frequency(0.6, 0.9), expected.hz, 4);
    }
    ASSERT_EQ(apiSetAudioMediaFFmpegFilter(slide, audio, "aecho=0.8:0.9:500:0.5"), kOk);
    EXPECT_NEAR(slide.mix().level(0.1, 0.4), 0.36, 0.02);
    // Those that hold sound back for a while, or give sound for ever, are taken too.
    for (const char* text : {"dynaudnorm", "loudnorm", "apad", "aloop=loop=-1:size=4410", "atrim=start=5"}) {
        EXPECT_EQ(apiSetAudioMediaFFmpegFilter(slide, audio, text), kOk) << text;
    }
}

// Texts that the list takes and on which FFmpeg's own filters crash, hang or run out of memory, or which fail every
// export. They run in the worker, so the host lives and hears in time: the setter refuses them, or takes them and the
// export ends.
enum class Setter { Picture, Sound };
enum class Answer { Refused, Exports, ExportFails };
struct FaultyText {
    std::string_view text;
    Setter setter;
    Answer answer;
};

// "piece,piece,...,piece"
std::string chainOf(std::string_view piece, int count) {
    std::string text(piece);
    for (int index = 1; index < count; ++index) (text += ',') += piece;
    return text;
}

const std::vector<FaultyText>& faultyTexts() {
    static const std::string nulls = chainOf("null", 13107);
    static const std::string flips = chainOf("hflip", 1000);
    static const std::vector<FaultyText> texts = {
        {"aeval=|:c=mono", Setter::Picture, Answer::Refused},
        {"aeval=|:c=mono", Setter::Sound, Answer::Refused},
        {"boxblur=2147483647", Setter::Picture, Answer::Refused},
        {"boxblur=luma_radius=2147483647", Setter::Picture, Answer::Refused},
        {"boxblur=chroma_radius=2147483647", Setter::Picture, Answer::Refused},
        {"swaprect=-1", Setter::Picture, Answer::Refused},
        {"swaprect=w=inf", Setter::Picture, Answer::Refused},
        {"swaprect=1e308", Setter::Picture, Answer::Refused},
        {"swaprect=h=-2147483648", Setter::Picture, Answer::Refused},
        {"aselect=1e-300", Setter::Sound, Answer::Refused},
        {"atrim=end=0.1,dynaudnorm", Setter::Sound, Answer::Refused},
        {"atrim=end=0.3,dynaudnorm=g=3", Setter::Sound, Answer::Refused},
        {"eq=contrast='while(1,1)'", Setter::Picture, Answer::Refused},
        {"drawtext=text=a:fontsize='while(1,1)'", Setter::Picture, Answer::Refused},
        {"aeval=exprs='while(1,1)'", Setter::Sound, Answer::Refused},
        {"volume=volume='while(1,1)'", Setter::Sound, Answer::Refused},
        {"geq=lum='while(1,1)':cb=128:cr=128", Setter::Picture, Answer::Refused},
        {"hflip=enable='while(1,0)'", Setter::Picture, Answer::Refused},
        // Without a loop of its own: some thousand evaluations of the one inside at each of three levels, a pixel.
        {"geq=lum='root(root(root(ld(0)+1,1),1),1)':cb=128:cr=128", Setter::Picture, Answer::Refused},
        {"vstack=inputs=100000", Setter::Picture, Answer::Refused},
        {"xstack=grid=hd720", Setter::Picture, Answer::Refused},
        {nulls, Setter::Picture, Answer::Refused},
        {flips, Setter::Picture, Answer::Refused},
        {"loop=loop=-1:size=32767", Setter::Picture, Answer::Exports},
        {"aresample=48000:filter_size=256:phase_shift=20", Setter::Sound, Answer::Exports},
        {"drawtext=text=a:reload=1", Setter::Picture, Answer::Refused},
        {"zscale=t=linear", Setter::Picture, Answer::Refused},
        {"format=rgb4", Setter::Picture, Answer::Refused},
        // Fine on the picture and the tone that the setters try, and hung later on.
        {"geq=lum='if(gt(T,0.5),while(1,1),lum(X,Y))':cb=128:cr=128", Setter::Picture, Answer::ExportFails},
        {"volume=volume='if(gt(t,0.5),while(1,1),1)':eval=frame", Setter::Sound, Answer::ExportFails},
    };
    return texts;
}

// How many processes this one has started and not reaped.
int childProcesses() {
    int children = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(process.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("PPid:")) children += std::stoi(line.substr(5)) == ::getpid();
        }
    }
    return children;
}

// No worker process but the one started ahead for the next chain, nothing left to reap, and no descriptor of their
// shared memory, which only a worker that has a chain has.
void expectNothingLeft() {
    EXPECT_LE(childProcesses(), 1) << "a worker is left";
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "a child process was left to reap";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        EXPECT_FALSE(std::filesystem::read_symlink(entry, error).string().starts_with("/memfd:"));
    }
}

class FaultyTextTest : public FilterTextTest {
protected:
    void SetUp() override {
        clip = slide.addClip(makeNumberedClip("numbered.mp4", 25), 0, kSec).source;
        sound = apiAddAudioMedia2(slide, makeTone("tone.wav", 1, 200, 0.5).c_str(), 0, 0, 1);
    }

    int32_t set(const FaultyText& text) {
        const std::string chain(text.text);
        if (text.setter == Setter::Picture) return apiSetMediaVideoFFmpegFilter(slide, clip, chain.c_str());
        const int32_t checked = apiCheckAudioFFmpegFilter(slide, chain.c_str());
        const int32_t set = apiSetAudioMediaFFmpegFilter(slide, sound, chain.c_str());
        EXPECT_EQ(checked, set) << "the check and the setter differ";
        return set;
    }

    // Leaves the clip and the sound as they were.
    void unset() {
        apiSetMediaVideoFFmpegFilter(slide, clip, nullptr);
        apiSetAudioMediaFFmpegFilter(slide, sound, nullptr);
    }

    SlideSource* clip = nullptr;
    SlideAudio* sound = nullptr;
};

// Each setter call and each export must answer well within this, whatever the text.
constexpr auto kLongestAnswer = 8s;

TEST_F(FaultyTextTest, TextsThatFaultFfmpegAreAnsweredInTimeAndTouchNothing) {
    const std::string fifo = scratchPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string victim = scratchFile("victim", "precious");
    const std::string absent = scratchPath("fresh/absent");
    for (const FaultyText& text : faultyTexts()) {
        SCOPED_TRACE(std::string(text.text.substr(0, 80)) +
                     (text.setter == Setter::Sound ? " on sound" : " on pictures"));
        auto started = std::chrono::steady_clock::now();
        const int32_t answer = set(text);
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLongestAnswer);
        if (text.answer == Answer::Refused) {
            EXPECT_THAT(answer, IsError(ErrorKind::Invalid));
            continue;
        }
        EXPECT_EQ(answer, kOk);
        started = std::chrono::steady_clock::now();
        const int32_t exported = slide.exportTo(scratchPath("faulty.mp4"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLongestAnswer);
        if (text.answer == Answer::Exports) {
            EXPECT_EQ(exported, kProgressComplete);
        } else {
            EXPECT_THAT(exported, IsError(ErrorKind::StepFailed));
        }
        unset();
    }
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    expectNothingLeft();
}

TEST_F(FaultyTextTest, StopEndsAnExportThatWaitsForAHungChain) {
    ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, "geq=lum='if(gt(T,0.2),while(1,1),lum(X,Y))':cb=128:cr=128"),
              kOk);
    ASSERT_EQ(slide.startExport(scratchPath("hung.mp4")), kOk);
    std::this_thread::sleep_for(500ms);
    const auto asked = std::chrono::steady_clock::now();
    apiStopEdit(slide);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    EXPECT_FALSE(std::filesystem::exists(scratchPath("hung.mp4")));
    expectNothingLeft();
}

// An open quote at the end once took in the conversion that was appended to the text as text, and the mix then read
// 16-bit mono as floats in the mix's channels. Now nothing follows the text, and its sound is converted back.
TEST_F(FaultyTextTest, SoundTextCannotUndoTheConversionToTheMix) {
    const auto expectTone = [&](double level) {
        const Sound mixed = slide.mix();
        EXPECT_NEAR(mixed.frequency(0.2, 0.8), 200, 4);
        EXPECT_NEAR(mixed.level(0.2, 0.8), level, 0.02);
        EXPECT_LE(*std::ranges::max_element(mixed.samples), 0.55f);
    };
    constexpr char kToMono[] = "aformat=sample_fmts=s16:channel_layouts=mono:sample_rates=8000";
    for (const std::string& text :
         {std::string(kToMono) + ",anull@'", std::string(kToMono) + ",asetnsamples=n=1000000,anull@'"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT(apiSetAudioMediaFFmpegFilter(slide, sound, text.c_str()), IsError(ErrorKind::Invalid));
        expectTone(0.5);
    }
    for (const std::string& text : {std::string(kToMono), std::string(kToMono) + ",asetnsamples=n=1000000"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(apiSetAudioMediaFFmpegFilter(slide, sound, text.c_str()), kOk);
        // Down to mono and back up to two channels halves the power: 0.5 / sqrt(2).
        expectTone(0.354);
    }
}

// A toolkit sets the user's locale at start; FFmpeg reads numbers with the C library's.
TEST_F(FaultyTextTest, TextsReadTheSameInACommaDecimalLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup makes the locale de_DE.UTF-8";
    for (const char* text : {"eq=contrast=1.2:saturation=1.3", "unsharp=5:5:1.0"}) {
        EXPECT_EQ(apiSetMediaVideoFFmpegFilter(slide, clip, text), kOk) << text;
    }
    for (const char* text : {"volume=0.5", "atempo=1.5"}) {
        EXPECT_EQ(apiSetAudioMediaFFmpegFilter(slide, sound, text), kOk) << text;
    }
    ASSERT_EQ(apiSetAudioMediaFFmpegFilter(slide, sound, "volume=0.5"), kOk);
    const Sound mixed = slide.mix();
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_NEAR(mixed.level(0.2, 0.8), 0.25, 0.02);
}

// This one would take the better part of an hour on ten minutes of sound before its first.
TEST_F(FilterTextTest, TakesASlowSoundChainWithoutTryingItOnAllOfTheTone) {
    SlideAudio* audio = apiAddAudioMedia2(slide, makeTone("tone.wav", 2, 200, 0.5).c_str(), 0, 0, 2);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(apiSetAudioMediaFFmpegFilter(slide, audio, "anlmdn=r=0.3,atrim=start=599"), kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

}  // namespace
}  // namespace tervyn::test
