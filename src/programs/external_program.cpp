#include "programs/external_program.hpp"

#include <algorithm>
#include <optional>

#include "platform/failure.hpp"
#include "platform/file_io.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// One call under way, with the log its output goes to.
struct CallInProgress {
  RunningProgram running;
  std::string log;
  bool started = false;  // and not yet waited for
  std::optional<Stop> failure;  // the stop, once it failed
};

// A program that floods its log gets only its stop text, without its words.
constexpr std::size_t log_limit = 16u << 20;

std::string log_text(const std::string& log) {
  try {
    return read_whole_file(log, log_limit);
  } catch (const Failure&) {
    return {};  // a log that cannot be read only costs the program's own words
  }
}

}  // namespace

std::string failed_program_text(const std::string& what, const std::string& log, std::size_t line_count) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return what;
  std::string text = what + "; the last lines it wrote:";
  for (std::size_t i = lines.size() > line_count ? lines.size() - line_count : 0; i < lines.size(); ++i)
    text += "\n  " + lines[i];
  return text;
}

std::string locale_advice(const ProgramEnd& end, bool utf8_arguments, const std::vector<std::string>& args) {
  if (!end.by_signal || utf8_arguments) return {};
  const bool non_ascii = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    return std::any_of(arg.begin(), arg.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
  });
  if (!non_ascii) return {};
  return "it ran without a UTF-8 locale, so it could not read the non-ASCII characters of its paths: "
         "set LC_ALL to a UTF-8 locale this system has (locale -a lists them, for example C.UTF-8) and run again";
}

void run_external_programs(const std::vector<ProgramCall>& calls, const InterruptWatch* interrupts) {
  std::vector<CallInProgress> progress(calls.size());
  // However this ends, an interrupt included, no program is left running and no log is left behind.
  struct Tidy {
    std::vector<CallInProgress>& progress;
    ~Tidy() {
      for (CallInProgress& call : progress) {
        if (call.started) end_program(call.running);
        if (!call.log.empty()) remove_file(call.log);
      }
    }
  } tidy{progress};
  bool start_failed = false;
  for (std::size_t i = 0; i < calls.size() && !start_failed; ++i) {
    check_interrupt(interrupts);
    CallInProgress& call = progress[i];
    try {
      call.log = make_temporary_file("dotkiln-log");
      call.running = start_program(calls[i].program, calls[i].args, call.log, interrupts);
      call.started = true;
    } catch (const Failure& failure) {
      call.failure = Stop{StopKind::fatal, failure.text(), failure.operation, failure.path};
      start_failed = true;  // the calls already started are still waited for
    }
  }
  for (std::size_t i = 0; i < calls.size(); ++i) {
    CallInProgress& call = progress[i];
    if (call.started) {
      const std::string& program = calls[i].program;
      try {
        const ProgramEnd end = wait_program(call.running, interrupts);
        call.started = false;  // waited for
        if (end.by_signal || end.status != 0) {
          const std::string what = shown_path(program) + (end.by_signal
                                                               ? " was ended by " + signal_text(end.status)
                                                               : " ended with exit status " + exit_status_text(end.status));
          const std::string output = log_text(call.log);
          std::string text = failed_program_text(what, output);
          if (calls[i].advice != nullptr) {
            if (const std::string advice = calls[i].advice(output); !advice.empty()) text += "\n" + advice;
          }
          if (const std::string advice = locale_advice(end, call.running.utf8_arguments, calls[i].args);
              !advice.empty())
            text += "\n" + advice;
          call.failure = Stop{StopKind::fatal, std::move(text)};
        }
      } catch (const Failure& failure) {
        call.started = false;  // nothing more can be done with it
        call.failure = Stop{StopKind::fatal, failure.text(), failure.operation, failure.path};
      }
    }
    if (!call.log.empty()) remove_file(call.log);
    call.log.clear();
  }
  // A program the same interrupt ended (Windows sends Ctrl+C to every program
  // on the console) has no failure of its own to report.
  check_interrupt(interrupts);
  for (const CallInProgress& call : progress) {
    if (call.failure) throw *call.failure;
  }
}

void run_external_program(const std::string& program, const std::vector<std::string>& args, FailureAdvice advice,
                          const InterruptWatch* interrupts) {
  run_external_programs({{program, args, advice}}, interrupts);
}

}  // namespace dotkiln
