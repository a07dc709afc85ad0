/*
 * Pins down how arguments are quoted for a Windows command line, how a program is looked up, and
 * how exit codes are worded. The quoting tests go both ways: fixed cases compare the exact quoted
 * text, and round trips feed the finished line to a splitter written here, which must give back
 * the same words. The lookup tests pass in a fake file check in place of the disk, so they can
 * compare both the program found and the order of the candidates tried.
 */
#include "platform/windows_command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace dotkiln {
namespace {

// The Microsoft C runtime's command-line split (the rules since 2008, which
// CommandLineToArgvW shares): the program name runs to the next blank or tab,
// or between double quotes, backslashes literal; in the arguments 2n
// backslashes and a quote give n backslashes and toggle quoting, 2n+1 give n
// and a literal quote, and "" inside quotes is a literal quote.
std::vector<std::string> split_like_the_c_runtime(const std::string& line) {
  std::vector<std::string> words;
  std::size_t position = 0;
  // Takes an index rather than a character, so callers check the bound first.
  auto is_blank = [&](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
  std::string program;
  if (position < line.size() && line[position] == '"') {
    std::size_t close = line.find('"', position + 1);
    program = line.substr(position + 1, close == std::string::npos ? std::string::npos : close - position - 1);
    // Stops right behind the closing quote, so the argument loop starts there; an unclosed quote
    // takes the rest of the line as the program name.
    position = close == std::string::npos ? line.size() : close + 1;
  } else {
    while (position < line.size() && !is_blank(position)) program += line[position++];
  }
  words.push_back(program);
  while (true) {
    while (position < line.size() && is_blank(position)) ++position;
    // Trailing blanks end the line without adding a word; an empty argument exists only when
    // written as "".
    if (position >= line.size()) break;
    std::string word;
    bool quoted = false;
    // A blank ends the word only outside quotes. For "a b" in quotes, the opening quote turns
    // quoting on, the blank is kept, and the closing quote turns it off.
    while (position < line.size() && (quoted || !is_blank(position))) {
      // Backslashes are counted first because their meaning hangs on what follows the run: halved
      // before a quote, kept whole before anything else.
      std::size_t backslashes = 0;
      while (position < line.size() && line[position] == '\\') {
        ++backslashes;
        ++position;
      }
      if (position < line.size() && line[position] == '"') {
        // Three backslashes and a quote give 3 / 2 = 1 backslash, and the odd one left over makes
        // the quote literal; two backslashes also give one, but then the quote toggles.
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word += '"';
        } else if (quoted && position + 1 < line.size() && line[position + 1] == '"') {
          word += '"';
          // Steps over the first quote of the pair; the shared step below takes the second, and
          // quoting stays on.
          ++position;
        } else {
          quoted = !quoted;
        }
        ++position;
      } else {
        word.append(backslashes, '\\');
        // The run of backslashes may have ended at a blank or at the end of the line, so both are
        // checked again; otherwise the blank would join the word or the read would pass the end.
        if (position < line.size() && (quoted || !is_blank(position))) word += line[position++];
      }
    }
    words.push_back(word);
  }
  return words;
}

TEST(WindowsCommandLine, QuotesOnlyWhatTheRuntimeWouldSplitOrUnquote) {
  struct Case {
    std::string argument;
    std::string quoted;
  };
  const Case cases[] = {
      {"-s", "-s"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"a\tb", "\"a\tb\""},
      {"a\nb", "\"a\nb\""},
      {"a\vb", "\"a\vb\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"\"", "\"\\\"\""},
      {"C:\\tiles\\", "C:\\tiles\\"},                       // backslashes alone stay as they are
      {"C:\\my tiles\\", "\"C:\\my tiles\\\\\""},           // doubled before the closing quote
      {"a\\\"b", "\"a\\\\\\\"b\""},                         // and before an escaped quote
      {"a\\\\ b", "\"a\\\\ b\""},                           // but not elsewhere
      {"100%", "100%"},                                     // no shell: % means nothing
      {"%PATH%", "%PATH%"},
      {"tiles\\*.pbm", "tiles\\*.pbm"},
      {"\xe6\xbc\xa2\xe5\xad\x97", "\xe6\xbc\xa2\xe5\xad\x97"},      // 漢字
      {"\xe6\xbc\xa2 \xe5\xad\x97", "\"\xe6\xbc\xa2 \xe5\xad\x97\""},  // 漢 字
      {"a\xe3\x80\x80" "b", "a\xe3\x80\x80" "b"},                    // U+3000 splits nothing
  };
  for (const Case& item : cases) {
    EXPECT_EQ(quote_windows_argument(item.argument), item.quoted) << '"' << item.argument << '"';
    // The one added to the quoted size is the blank that separates the argument from what stands
    // before it.
    EXPECT_EQ(windows_argument_cost(item.argument), item.quoted.size() + 1);
  }
}

TEST(WindowsCommandLine, EveryArgumentReadsBackExactly) {
  std::vector<std::string> arguments = {
      "",    " ",        "\"",       "\"\"",        "\\",        "\\\\",           "\\\"",
      "a\\", "a\\\\",   "\\\\\"",   "\" \\ \"",    "a\"\"b",    "\t\\\t\"\t",     "C:\\Program Files\\",
      "-z",  "black",   "%TEMP%",   "^&|<>()!",    "\xe3\x80\x80", "\xe6\xbc\xa2 \"\\",
  };
  // Every text of up to five characters over the ones that matter.
  const std::string alphabet = "a \\\"\t";
  // Holds the texts of the previous length, starting from the empty one. Each round appends each
  // of the five characters to each text, giving 5, 25, 125, 625 and 3125 texts, 3905 together.
  std::vector<std::string> shorter = {""};
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : shorter) {
      for (char character : alphabet) longer.push_back(text + character);
    }
    arguments.insert(arguments.end(), longer.begin(), longer.end());
    shorter = std::move(longer);
  }
  for (const std::string& argument : arguments) {
    // The program name in front is needed because the splitter reads the first word by other
    // rules, with no escapes.
    std::vector<std::string> words = split_like_the_c_runtime("potrace " + quote_windows_argument(argument));
    ASSERT_EQ(words, (std::vector<std::string>{"potrace", argument})) << '"' << argument << '"';
  }
  // All of them on one command line, with a program path holding a blank.
  const std::string program = "C:\\Program Files\\potrace\\";
  // Joined on one line, an argument that left its quoting open would swallow its neighbours, which
  // the single checks above cannot show. The program's last backslash also stands right before its
  // closing quote and must not escape it.
  std::vector<std::string> expected = {program};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(split_like_the_c_runtime(windows_command_line(program, arguments)), expected);
}

TEST(WindowsCommandLine, ProgramNameFollowsItsOwnRules) {
  EXPECT_EQ(windows_command_line("potrace.exe", {"-s", "a b"}), "potrace.exe -s \"a b\"");
  // Backslashes stay single even before the closing quote.
  EXPECT_EQ(windows_command_line("C:\\Program Files\\ttx\\", {}), "\"C:\\Program Files\\ttx\\\"");
  // An empty name still has to fill the first place, or x would be read as the program.
  EXPECT_EQ(windows_command_line("", {"x"}), "\"\" x");
  // A quote cannot be escaped in a program name, since the next quote ends it, so the name is
  // refused.
  EXPECT_THROW(windows_command_line("a\"b.exe", {}), std::invalid_argument);
}

TEST(WindowsCommandLine, ArgumentCostsAddUpToTheLineAndItsNull) {
  const std::string program = "C:\\Program Files\\potrace\\potrace.exe";
  const std::vector<std::string> arguments = {"-s", "", "tiles dir\\u3042.pbm", "say \"x\"\\"};
  // Starts with the bare program and one for the null. Each argument then brings its own blank: -s
  // costs 3, and so does the empty argument, written as two quotes.
  std::size_t total = windows_command_line(program, {}).size() + 1;
  for (const std::string& argument : arguments) total += windows_argument_cost(argument);
  EXPECT_EQ(total, windows_command_line(program, arguments).size() + 1);
  EXPECT_EQ(windows_command_line_budget(), 32767u);
}

// A file system of the listed files, as lenient as Windows about case and
// slashes; it records every path it is asked about.
struct FakeFiles {
  std::set<std::string> existing;
  std::vector<std::string> asked;
  // The returned function points back to this object, so the object must outlive it and stay in
  // place.
  std::function<bool(const std::string&)> is_file() {
    return [this](const std::string& path) {
      asked.push_back(path);
      // Applied to both sides of the comparison only; the recorded path keeps its spelling, so
      // tests can check the case and slashes asked for.
      auto normal = [](std::string text) {
        // The letter is taken as unsigned because tolower is undefined for negative values, which
        // bytes of UTF-8 text can be where char is signed.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char letter) {
          return letter == '/' ? '\\' : static_cast<char>(std::tolower(letter));
        });
        return text;
      };
      return std::any_of(existing.begin(), existing.end(), [&](const std::string& file) { return normal(file) == normal(path); });
    };
  }
};

TEST(WindowsProgramLookup, TriesCandidatesInTheShellsOrder) {
  struct Case {
    std::string program;
    std::string path_variable;
    std::string pathext_variable;
    std::vector<std::string> asked;
  };
  // One value with three traps: an empty entry that must be skipped, quotes that must come off,
  // and a closing backslash that must not be doubled.
  const std::string path = "C:\\bin;;\"C:\\Program Files\\tools\\\"";
  const Case cases[] = {
      {"ttx", path, ".COM;.EXE",
       {"C:\\bin\\ttx.COM", "C:\\bin\\ttx.EXE", "C:\\Program Files\\tools\\ttx.COM",
        "C:\\Program Files\\tools\\ttx.EXE"}},
      // An extension of PATHEXT, in any case, is tried alone.
      {"ttx.Exe", path, ".COM;.EXE", {"C:\\bin\\ttx.Exe", "C:\\Program Files\\tools\\ttx.Exe"}},
      // Any other extension: the name itself, then with each extension.
      {"potrace-1.16", "C:\\bin", ".exe", {"C:\\bin\\potrace-1.16", "C:\\bin\\potrace-1.16.exe"}},
      {"fontforge", "C:\\bin", "", {"C:\\bin\\fontforge.COM", "C:\\bin\\fontforge.EXE", "C:\\bin\\fontforge.BAT",
                                    "C:\\bin\\fontforge.CMD"}},
      {"fontforge", "C:\\bin", ";.exe;", {"C:\\bin\\fontforge.exe"}},
      // A directory part: only there, never in PATH.
      {"tools\\potrace", path, ".COM;.EXE", {"tools\\potrace.COM", "tools\\potrace.EXE"}},
      {"C:potrace", path, ".EXE", {"C:potrace.EXE"}},
      {"./potrace.exe", path, ".EXE", {"./potrace.exe"}},
      {"C:\\x.y\\potrace", path, ".EXE", {"C:\\x.y\\potrace.EXE"}},
      // No PATH, no search: not even the current folder.
      {"potrace", "", ".EXE", {}},
      {"", path, ".EXE", {}},
  };
  for (const Case& item : cases) {
    // No file exists here, so the lookup runs through its whole list of candidates and the record
    // shows all of them in order.
    FakeFiles files;
    EXPECT_EQ(find_windows_program(item.program, item.path_variable, item.pathext_variable, files.is_file()),
              std::nullopt);
    EXPECT_EQ(files.asked, item.asked) << item.program << " in " << item.path_variable;
  }
}

TEST(WindowsProgramLookup, FirstCandidateThatIsAFileWins) {
  FakeFiles files;
  files.existing = {"C:\\bin\\ttx.cmd", "D:\\py\\ttx.exe", "D:\\py\\ttx.com", "potrace.exe", "tools\\potrace.exe"};
  const std::string path = "C:\\bin;D:\\py\\";
  // Folder order outranks extension order: .CMD in the first folder beats .EXE in the second. The
  // result carries the extension as PATHEXT spells it, not as the file does.
  EXPECT_EQ(find_windows_program("ttx", path, ".EXE;.CMD", files.is_file()), "C:\\bin\\ttx.CMD");
  EXPECT_EQ(find_windows_program("ttx", path, ".COM;.EXE", files.is_file()), "D:\\py\\ttx.COM");
  EXPECT_EQ(find_windows_program("tools/potrace", path, ".EXE", files.is_file()), "tools/potrace.EXE");
  EXPECT_EQ(find_windows_program("potrace", path, ".EXE", files.is_file()), std::nullopt);
  // The current folder counts once PATH names it, and the dot is cleaned out of the result.
  EXPECT_EQ(find_windows_program("potrace", path + ";.", ".EXE", files.is_file()), "potrace.EXE");
}

TEST(WindowsProgramLookup, SuggestsTheCurrentFolderOnlyWhenPathLacksTheProgram) {
  FakeFiles files;
  files.existing = {"potrace.exe", "ttx.exe", "C:\\bin\\ttx.exe"};
  // The fake files do not equate .\potrace.exe with potrace.exe, so the prefix belongs to the
  // suggestion and not to the path that was checked.
  EXPECT_EQ(found_only_in_current_folder("potrace", "C:\\bin", ".COM;.EXE", files.is_file()), ".\\potrace.EXE");
  EXPECT_EQ(found_only_in_current_folder("potrace.exe", "C:\\bin", "", files.is_file()), ".\\potrace.exe");
  // Present in both places, so PATH already serves it and there is nothing to suggest.
  EXPECT_EQ(found_only_in_current_folder("ttx", "C:\\bin", ".EXE", files.is_file()), std::nullopt);
  EXPECT_EQ(found_only_in_current_folder("fontforge", "C:\\bin", ".EXE", files.is_file()), std::nullopt);
  EXPECT_EQ(found_only_in_current_folder("tools\\potrace", "C:\\bin", ".EXE", files.is_file()), std::nullopt);
}

TEST(WindowsExitStatus, CrashCodesInHexadecimalWithTheirNames) {
  const struct {
    // Wide enough to keep codes such as 3221225477 (0xC0000005) positive; in a signed 32-bit
    // integer they would be negative.
    std::int64_t status;
    const char* text;
  } cases[] = {
      {0, "0"},
      {3, "3"},
      {3221225477, "0xC0000005 (access violation)"},
      {3221225725, "0xC00000FD (stack overflow)"},
      {3221225781, "0xC0000135 (a DLL was not found)"},
      {0xC0001234, "0xC0001234"},
      {0xFFFFFFFF, "0xFFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(windows_exit_status_text(c.status), c.text) << c.status;
}

}  // namespace
}  // namespace dotkiln
