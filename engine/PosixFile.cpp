// The engine's system calls, all of them POSIX: reading a regular file and replacing a file
// atomically. Everything else of the engine is plain standard C++.

#include "PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

#include "ShipFile.h"

[[noreturn]] void ThrowIoError(int errorNumber) {
  throw tShipFileError(tShipFileErrorKind::InputOutput, IoErrorMessage(errorNumber));
}

namespace {

// A path the system would read differently from the text: an embedded NUL ends it early.
void CheckPath(const std::string& fileName) {
  if (fileName.find('\0') != std::string::npos) ThrowIoError(EINVAL);
}

// Reads a file descriptor in blocks; a read error is thrown with the system's message.
class tFileReadBuffer final : public std::streambuf {
 public:
  explicit tFileReadBuffer(int fd) : Fd(fd) {}
  ~tFileReadBuffer() override { ::close(Fd); }
  tFileReadBuffer(const tFileReadBuffer&) = delete;
  tFileReadBuffer& operator=(const tFileReadBuffer&) = delete;

 protected:
  int_type underflow() override {
    for (;;) {
      const ssize_t count = ::read(Fd, Block.data(), Block.size());
      if (count > 0) {
        setg(Block.data(), Block.data(), Block.data() + count);
        return traits_type::to_int_type(Block[0]);
      }
      if (count == 0) return traits_type::eof();
      if (errno != EINTR) ThrowIoError(errno);
    }
  }

 private:
  int Fd;
  std::array<char, 65536> Block{};
};

// Opens a regular file for reading. Anything else is refused: a directory, and pipes and
// devices, which could block the program or never end.
int OpenForReading(const std::string& fileName) {
  CheckPath(fileName);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) ThrowIoError(errno);
  struct stat status {};
  int error = 0;
  if (::fstat(fd, &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (!S_ISREG(status.st_mode))
    error = EACCES;
  if (error != 0) {
    ::close(fd);
    ThrowIoError(error);
  }
  return fd;
}

}  // namespace

std::unique_ptr<std::streambuf> OpenRegularFileForReading(const std::string& fileName) {
  return std::make_unique<tFileReadBuffer>(OpenForReading(fileName));
}

void WriteFileAtomically(const std::string& fileName, std::string_view contents, const tSaveFaultInjector& injectFault) {
  CheckPath(fileName);
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::path target(fileName);
  // Saving through a symbolic link replaces the file it names, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ignored))) {
    const fs::path resolved = fs::weakly_canonical(target, ignored);
    if (!ignored) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary name keeps within the system's limit of one name, whatever the target's.
  const std::string base = target.filename().string().substr(0, 100);

  auto fault = [&](tSaveStep step) { return injectFault ? injectFault(step) : 0; };
  std::string temporary;
  int fd = -1;
  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    ThrowIoError(error);
  };

  if (const int error = fault(tSaveStep::CreateTemporary)) fail(error);
  std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<std::uint64_t>(::getpid()) << 32));
  for (int attempt = 0; fd < 0; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", static_cast<unsigned long long>(random() & 0xffffffffu));
    const std::string candidate = (folder / ("." + base + suffix)).string();
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      temporary = candidate;
    } else if (errno != EEXIST || attempt == 100) {
      fail(errno);
    }
  }
  // The replacement keeps the permissions of the file it replaces.
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::fchmod(fd, status.st_mode & 0777);

  if (const int error = fault(tSaveStep::Write)) fail(error);
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    written += static_cast<std::size_t>(count);
  }
  if (const int error = fault(tSaveStep::Sync)) fail(error);
  if (::fsync(fd) != 0) fail(errno);
  if (const int error = fault(tSaveStep::Close)) fail(error);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail(errno);
  if (const int error = fault(tSaveStep::Rename)) fail(error);
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);

  // Make the new name itself durable; the file is already saved, so a failure here is not reported.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
}
