// SPDX-License-Identifier: GPL-3.0-or-later
// Text output on POSIX: the standard streams get UTF-8, and a stream that takes nothing is reported.
#include "platform/Console.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <fstream>

namespace {

// Points a standard stream at a file for its lifetime.
class Redirect {
public:
  // Works on the descriptor, not on a C++ stream object, so it catches output however it is
  // written. The dup taken first is the only way back to the original target.
  Redirect(int stream, const std::string& path, int flags) : m_stream(stream), m_saved(dup(stream)) {
    const int fd = open(path.c_str(), flags, 0600);
    // After dup2 the stream number itself refers to the file, so the extra descriptor can be
    // closed.
    dup2(fd, stream);
    close(fd);
  }
  ~Redirect() {
    dup2(m_saved, m_stream);
    close(m_saved);
  }

private:
  int m_stream;
  int m_saved;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Console, BothStreamsGetUtf8WithTheBytesOfUndecodableNames) {
  const struct {
    const char* label;
    int stream;
    bool (*write)(const std::u16string&);
  } cases[] = {{"standard output", STDOUT_FILENO, platform::WriteOut},
               {"standard error", STDERR_FILENO, platform::WriteErr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::TempFolder folder;
    const std::string path = (folder.Path() / "out.txt").string();
    {
      Redirect redirect(c.stream, path, O_WRONLY | O_CREAT | O_TRUNC);
      EXPECT_TRUE(c.write(u"[ /a/変更.txt ]\n"));
      // The emoji is a surrogate pair and becomes four UTF-8 bytes; the lone 0xDC80 stands for an
      // undecodable byte and must come out as the single byte 0x80.
      EXPECT_TRUE(c.write(u"😀 \xDC80\n"));
      // Empty text counts as success and adds nothing to the file.
      EXPECT_TRUE(c.write(u""));
    }
    EXPECT_EQ(ReadAll(path), "[ /a/変更.txt ]\n😀 \x80\n");
  }
}

TEST(Console, AStreamThatTakesNothingIsReported) {
  testsupport::TempFolder folder;
  const std::string path = (folder.Path() / "read-only.txt").string();
  // Creates the file first, since O_RDONLY without O_CREAT opens only an existing one.
  std::ofstream(path) << "";
  // Writing to a descriptor opened read-only fails with EBADF.
  Redirect redirect(STDOUT_FILENO, path, O_RDONLY);
  EXPECT_FALSE(platform::WriteOut(u"lost"));
}

}  // namespace
