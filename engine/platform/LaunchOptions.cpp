/*
 * Turns the command line into a LaunchOptions value, or into an error text and no value. A single
 * pass over the arguments checks each flag's own value and stops at the first mistake; only then
 * are combinations of flags checked, so the order in which flags are given does not matter.
 * Nothing is opened or started here: paths are stored as given. The usage text at the end is
 * written by hand and has to be kept in step with the chain of flags.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Succeeds only when the whole text is one number that fits T. from_chars stops at the first
// character it cannot use, so for "12px" ptr stays before end and the text is refused; leading
// spaces and a plus sign are refused as well, and too large a value sets ec.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a number. The outputs may already be changed when it returns false, so the caller must drop
// them, as parseLaunchOptions does by returning no options.
bool parseSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 16384 &&
         h <= 16384;
}

}  // namespace

std::optional<LaunchOptions> parseLaunchOptions(std::span<const std::string> args, const std::string& defaultAssets,
                                                std::string& error) {
  LaunchOptions o;
  // Remembers that the flag itself was present, so that "--after 0" without a screenshot is
  // reported like any other time.
  bool afterGiven = false;
  o.assets = defaultAssets;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Flags that take a value read it here; a missing one is an error, not the next flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      // Moves the loop's own index, so the value is not looked at again as a flag.
      out = args[++i];
      return true;
    };
    std::string v;
    // A flag given twice simply overwrites its earlier value, so the last one counts; --press is
    // the exception and collects its values.
    if (flag == "--size") {
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, o.width, o.height)) {
        error = "--size wants WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (flag == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assets = v;
    } else if (flag == "--seed") {
      // Unsigned, so the full 64-bit range is accepted and from_chars refuses a minus sign.
      uint64_t seed = 0;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, seed)) {
        error = "--seed wants a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (flag == "--level") {
      int level = 0;
      if (!value(v)) return std::nullopt;
      // The range test runs only after a successful parse, so level is never compared when the
      // text was not a number.
      if (!parseNumber(v, level) || level < 1) {
        error = "--level wants a level number from 1, not \"" + v + "\"";
        return std::nullopt;
      }
      o.level = level;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (flag == "--after") {
      if (!value(v)) return std::nullopt;
      float seconds = 0;
      // from_chars accepts "nan" and "inf". NaN is false in both range comparisons and would pass
      // them, so isfinite is needed.
      if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
        error = "--after wants seconds from 0 to 3600, not \"" + v + "\"";
        return std::nullopt;
      }
      o.after = seconds;
      afterGiven = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (flag == "--dump") {
      o.dump = true;
    } else if (flag == "--write-sounds") {
      if (!value(v)) return std::nullopt;
      o.writeSounds = v;
    } else if (flag == "--demo") {
      o.demo = true;
    } else if (flag == "--frame-stats") {
      if (!value(v)) return std::nullopt;
      o.frameStats = v;
    } else if (flag == "--exit-after-first-frame") {
      o.exitAfterFirstFrame = true;
    } else if (flag == "--exit-in-scene") {
      if (!value(v)) return std::nullopt;
      o.exitInScene = v;
    } else if (flag == "--quit-after") {
      if (!value(v)) return std::nullopt;
      double seconds = 0;
      // Zero is refused here, unlike for --after, where it is a valid time.
      if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600) {
        error = "--quit-after wants seconds above 0 and up to 3600, not \"" + v + "\"";
        return std::nullopt;
      }
      o.quitAfter = seconds;
    } else if (flag == "--press") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--press wants the path of a node";
        return std::nullopt;
      }
      // Appended in command line order, which is the order the usage text promises for the taps.
      o.presses.push_back(v);
    } else if (flag == "--renderer") {
      if (!value(v)) return std::nullopt;
      // The parsed result is stored first and then tested, so an unknown name leaves o.renderer
      // empty and ends in the error.
      o.renderer = parseRenderPath(v);
      if (!o.renderer) {
        error = "--renderer wants gpu, software or auto, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--shipped-art") {
      if (!value(v)) return std::nullopt;
      o.shippedArt = v;
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this flag, so a later unknown flag or a bad combination still gives
      // an error instead of the help.
      o.help = true;
    } else {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
  }
  // From here on the rules concern pairs of flags, and the first one broken supplies the message.
  // They need the finished options: "--dump --headless" passes just as "--headless --dump" does.
  if (afterGiven && !o.screenshot) {
    error = "--after is the game time before the picture of --screenshot; give --screenshot FILE too";
    return std::nullopt;
  }
  // Either companion is enough for this rule; giving both gets past it and is refused further
  // down, where --headless and --screenshot exclude each other.
  if (o.script && !o.headless && !o.screenshot) {
    error = "--script runs with --headless, or with --screenshot to draw its shots";
    return std::nullopt;
  }
  if (o.dump && !o.headless) {
    error = "--dump runs only with --headless";
    return std::nullopt;
  }
  // Tests only whether a level was given; its range was settled during parsing.
  if (o.demo && o.level) {
    error = "--level opens a level of the game; the --demo scene has none";
    return std::nullopt;
  }
  if (o.headless && o.screenshot) {
    error = "--screenshot needs the renderer; it does not go with --headless";
    return std::nullopt;
  }
  // This also rules out --script in a measured run, since a script needs --headless or
  // --screenshot and neither is allowed here.
  if (o.measuring() && (o.headless || o.screenshot || o.writeSounds)) {
    error =
        "--frame-stats, --exit-after-first-frame, --exit-in-scene, --quit-after and --press measure the window; "
        "they do not go with --headless, --screenshot or --write-sounds";
    return std::nullopt;
  }
  return o;
}

// The adjacent literals join into one string, so each line needs its own \n. Defaults and limits
// are plain text here, not read from LaunchOptions, so a change to one of them has to be repeated
// in these lines.
std::string launchUsage() {
  return "usage: tarnvale [flags]\n"
         "  --size WxH             window size in pixels (default 540x960)\n"
         "  --data-dir DIR         where saves, settings and the log live (also TARNVALE_DATA_DIR)\n"
         "  --assets DIR           the game's assets folder\n"
         "  --seed N               seed of the random source\n"
         "  --level N              start the game at level N (saved as the player's level)\n"
         "  --verbose              debug lines in the log\n"
         "  --screenshot FILE      render one frame to a PNG and exit (works without a display)\n"
         "  --after SECONDS        game time to run before the screenshot (default 0)\n"
         "  --headless             no window, no sound\n"
         "  --script FILE          with --headless: run a script of taps, waits and dumps;\n"
         "                         with --screenshot: also its `shot FILE` lines, then the final frame\n"
         "  --dump                 with --headless: print the scene tree as JSON at the end\n"
         "  --write-sounds DIR     write every sound of the game as a WAV file and exit\n"
         "  --demo                 show the renderer's test scene instead of the game\n"
         "  --renderer PATH        gpu, software or auto (default; also TARNVALE_RENDERER): auto draws in\n"
         "                         software where OpenGL is only a rasteriser on the CPU\n"
         "  --shipped-art DIR      the start screen's art drawn when the game was built (default: the\n"
         "                         prerendered folder next to the game; \"\" for none)\n"
         "measurement runs of the window (see bench/launch_bench):\n"
         "  --frame-stats FILE     write the run's timeline at exit: scene changes, presses, each frame's\n"
         "                         CPU split into update, prepare, draw and present, and peak memory\n"
         "  --exit-after-first-frame  close after the first frame is on screen\n"
         "  --exit-in-scene NAME   close after the first frame of scene NAME is on screen\n"
         "  --quit-after SECONDS   close after SECONDS of wall-clock time\n"
         "  --press PATH|@X,Y      tap the node at PATH (or the canvas point X,Y) once it is drawn and\n"
         "                         nothing covers it; repeatable, in order, at least 0.5 s apart\n";
}

}  // namespace engine
