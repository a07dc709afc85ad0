#pragma once
#include <windows.h>

namespace dotkiln {

struct InterruptState {
  HANDLE event = nullptr;  // set by the console handler; manual reset, so it stays set
  HANDLE job = nullptr;    // every program the run starts; kills them when closed
  DWORD job_error = 0;     // why there is no job, when there is none
};

}  // namespace dotkiln
