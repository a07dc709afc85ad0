// The buffered writer reports every failure of the file under it, the close
// included: the last bytes of a file may only fail to reach the disk there.
#include "platform/buffered_writer.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "platform/failure.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A file whose descriptor is closed behind the writer's back: everything it
// wrote went out, and only the close itself fails.
TEST(BufferedWriter, FailedCloseIsReported) {
  TempDir dir;
  const std::string path = dir.file("out.bdf");
#ifdef _WIN32
  HANDLE handle = CreateFileW(testing::native_path(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  BufferedWriter writer(reinterpret_cast<FileHandle>(handle), path);
  writer.write("STARTFONT 2.1\n");
  writer.flush();
  ASSERT_TRUE(CloseHandle(handle));
#else
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(descriptor, 0);
  BufferedWriter writer(descriptor, path);
  writer.write("STARTFONT 2.1\n");
  writer.flush();
  ASSERT_EQ(::close(descriptor), 0);
#endif
  try {
    writer.close();
    ADD_FAILURE() << "the close went unnoticed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.operation, "close");
    EXPECT_EQ(failure.path, path);
    if (!testing::on_windows) {
      EXPECT_EQ(failure.text(), "close " + path + ": Bad file descriptor");
    }
  }
  EXPECT_EQ(read_file(path), "STARTFONT 2.1\n");
}

// Written beside its place, the new file replaces the old one only at close;
// a writer dropped before that leaves the old file and no trace of the new.
TEST(BufferedWriter, ReplacementTakesThePlaceOnlyWhenComplete) {
  TempDir dir;
  const std::string path = dir.file("out.bdf");
  write_file(path, "earlier");
  {
    BufferedWriter writer(path, WriteMode::replace_when_complete);
    writer.write("half");
    writer.flush();
    EXPECT_EQ(read_file(path), "earlier");
  }
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bdf"});
  EXPECT_EQ(read_file(path), "earlier");

  BufferedWriter writer(path, WriteMode::replace_when_complete);
  writer.write("complete");
  writer.close();
  EXPECT_EQ(read_file(path), "complete");
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bdf"});
}

// A device is written in place: nothing may take its place.
TEST(BufferedWriter, DeviceIsWrittenInPlace_NeedsMknod) {
  TempDir dir;
  const std::string device_path = testing::on_windows ? "NUL" : dir.file("null");
  if (!testing::on_windows && !testing::make_null_device(device_path))
    GTEST_SKIP() << "making a device node needs root";
  BufferedWriter device(device_path, WriteMode::replace_when_complete);
  device.write("x");
  device.close();
  if (!testing::on_windows) {
    EXPECT_TRUE(testing::is_character_device(device_path));
    EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"null"});
  }
}

}  // namespace
}  // namespace dotkiln
