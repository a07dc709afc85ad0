#include "platform/interrupt.hpp"

#include <windows.h>

#include <string>

#include "platform/windows/interrupt_state.hpp"

namespace dotkiln {

namespace {

// The console handler gets no context: it finds the run's event by a name
// made of the process id.
std::wstring interrupt_event_name(DWORD process) { return L"Local\\dotkiln-interrupt-" + std::to_wstring(process); }

BOOL WINAPI on_console_event(DWORD event) {
  const HANDLE interrupt = OpenEventW(EVENT_MODIFY_STATE, FALSE, interrupt_event_name(GetCurrentProcessId()).c_str());
  if (interrupt == nullptr) return FALSE;  // no run under way: Windows ends the process
  SetEvent(interrupt);
  CloseHandle(interrupt);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // Windows ends the process when this returns, and some five seconds on
    // at the latest: the run has that long to tidy up, and its end ends
    // this thread with it.
    Sleep(4500);
  }
  return TRUE;
}

}  // namespace

InterruptWatch::InterruptWatch() : state_(std::make_unique<InterruptState>()) {
  InterruptState& state = *state_;
  state.event = CreateEventW(nullptr, TRUE, FALSE, interrupt_event_name(GetCurrentProcessId()).c_str());
  state.job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (state.job != nullptr && !SetInformationJobObject(state.job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    state.job_error = GetLastError();
    CloseHandle(state.job);
    state.job = nullptr;
  } else if (state.job == nullptr) {
    state.job_error = GetLastError();
  }
  // Without the event an interrupt ends the process as before.
  if (state.event != nullptr) SetConsoleCtrlHandler(on_console_event, TRUE);
}

InterruptWatch::~InterruptWatch() {
  if (state_->event != nullptr) {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    CloseHandle(state_->event);
  }
  // Whatever a program left running goes with the job.
  if (state_->job != nullptr) CloseHandle(state_->job);
}

bool InterruptWatch::interrupted() const {
  return state_->event != nullptr && WaitForSingleObject(state_->event, 0) == WAIT_OBJECT_0;
}

}  // namespace dotkiln
