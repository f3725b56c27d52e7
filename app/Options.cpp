/*
 * Turns the argument list into an Options value in a single left-to-right pass, and holds the help
 * text. Each argument is matched exactly; options with a value take the next argument through a
 * shared lambda that advances the loop index. The first bad argument ends the parse with a message
 * and no options. Whether a folder or a region exists is left to the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>

namespace app {

// This text is separate from the parsing branches, so an option that is added or changed has to be
// edited in both places.
std::string UsageText() {
  return "Usage: vardosk [options]\n"
         "  --headless          run without a window, with a stepped clock (1/60 s per frame)\n"
         "  --frames N          stop after N frames\n"
         "  --data-dir DIR      keep the save file, settings and caches in DIR\n"
         "  --assets DIR        read the game's data from DIR\n"
         "  --screenshot FILE   write the last frame as a PNG file (headless: drawn offscreen)\n"
         "  --level REGION:N    go from the splash straight into level N of a region (e.g. Harbor:1)\n"
         "  --bot               a built-in player: with --level it plays that level, then the game quits\n"
         "                      with status 0 after printing the level_end line; without, it taps\n"
         "                      through the menus into each level not won yet until one is lost\n"
         "  --bot-idle          like --bot, but in the level the bot stands still and presses nothing\n"
         "  --bot-trace         with --bot, print the bot's state on stderr once a second\n"
         "  --seed N            seed the game's randomness (spawns, spread, the bot's aim), so a run can\n"
         "                      be repeated; without it the draws differ from run to run\n"
         "  --help              show this text\n";
}

// A repeated option overwrites its earlier value. Combinations are not checked: --bot-trace alone
// parses and simply leaves bot off.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures the loop index by reference, so taking a value also keeps the loop from reading it
    // as an option. The next argument is taken whatever it looks like: in "--frames --bot" the
    // value is "--bot", which then fails as a number. The returned pointer refers into args.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--bot-idle") {
      o.bot = true;
      o.botIdle = true;
    } else if (a == "--bot-trace") {
      o.botTrace = true;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return std::nullopt;
      std::uint32_t n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // from_chars accepts neither a leading space nor a sign for an unsigned type, and reports
      // 4294967296 as out of range. Comparing end with the end of the text rejects trailing
      // characters, as in "12x".
      if (v->empty() || ec != std::errc() || end != v->data() + v->size()) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      int n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // A signed parse accepts "-5", hence the separate test. Zero is allowed, while -1 stays
      // reserved as the default for running without a limit.
      if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
        error = "--frames needs a whole number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--level") {
      const std::string* v = value("--level");
      if (!v) return std::nullopt;
      // The first colon splits the value: in "Harbor:1" it is at index 6, so the region is
      // "Harbor" and the digits start at index 7. "A:B:2" fails because "B:2" is not a number.
      auto colon = v->find(':');
      LevelOption level;
      level.region = v->substr(0, colon == std::string::npos ? v->size() : colon);
      int n = 0;
      const char* digits = colon == std::string::npos ? nullptr : v->data() + colon + 1;
      // Without a colon there is nothing to parse, so the error result is built by hand and one
      // test below covers both cases. "Harbor:" fails there too, since from_chars finds no digits.
      auto [end, ec] = digits ? std::from_chars(digits, v->data() + v->size(), n)
                              : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (level.region.empty() || ec != std::errc() || end != v->data() + v->size() || n < 1) {
        error = "--level needs REGION:N with a level number of at least 1 (e.g. Harbor:1), not '" + *v + "'";
        return std::nullopt;
      }
      level.level = n;
      o.level = level;
    } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // An empty path means "not given" in Options, so accepting one would silently select the
      // default.
      if (v->empty()) {
        error = a + " needs a non-empty value";
        return std::nullopt;
      }
      (a == "--data-dir" ? o.dataDir : a == "--assets" ? o.assets : o.screenshot) = *v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
