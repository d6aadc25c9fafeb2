// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over pipe on Windows: one instance, made first by the window and open to the user's SID alone.
#include "platform/HandOverPipe.h"

#include "platform/HandOverMessage.h"
#include "platform/win32/WidePath.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

namespace platform {

namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

// A handle closed when it goes out of scope.
struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE handle) : h(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h) CloseHandle(h);
  }
};

// The TOKEN_USER of this process, whose SID the pipe is named after and open to; empty when it cannot be read.
std::vector<unsigned char> ProcessUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const Handle tokenHandle(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  return buffer;
}

PSID UserSid(std::vector<unsigned char>& tokenUser) {
  return tokenUser.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

// True when the pipe's owner is this user: a pipe of the same name made first by anyone else is never written to.
bool OwnedByUser(HANDLE pipe) {
  std::vector<unsigned char> tokenUser = ProcessUser();
  PSID user = UserSid(tokenUser);
  if (!user) return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const bool same = owner && EqualSid(owner, user);
  LocalFree(descriptor);
  return same;
}

// Milliseconds left until the deadline (GetTickCount64), 0 once it passed.
DWORD Left(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
}

}  // namespace

std::u16string HandOverPipeName() {
  std::vector<unsigned char> tokenUser = ProcessUser();
  PSID user = UserSid(tokenUser);
  if (!user) return {};
  wchar_t* sidText = nullptr;
  if (!ConvertSidToStringSidW(user, &sidText)) return {};
  const std::wstring sid(sidText);
  LocalFree(sidText);
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
  return win32::TextFromWide(L"\\\\.\\pipe\\morvane2-handover-" + sid + L"-" + std::to_wstring(session));
}

bool SendHandOver(const std::u16string& pipe, const std::vector<std::u16string>& paths, int waitMs) {
  if (pipe.empty()) return false;
  const std::wstring name = win32::WideFromText(pipe);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(waitMs);
  Handle connection;
  // The window serves one start at a time: a busy pipe is waited for.
  while (!connection.h) {
    // The window learns nothing of this user but who it is (identification level).
    connection.h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                               SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (connection.h == INVALID_HANDLE_VALUE) connection.h = nullptr;
    if (connection.h) break;
    if (GetLastError() != ERROR_PIPE_BUSY) return false;
    const DWORD left = Left(deadline);
    if (left == 0 || !WaitNamedPipeW(name.c_str(), left)) return false;
  }
  if (!OwnedByUser(connection.h)) return false;

  // The window drops a start that stalls, which ends these calls too.
  const std::string message = HandOverMessage(paths);
  std::size_t sent = 0;
  while (sent < message.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(message.size() - sent, kPipeBuffer));
    DWORD written = 0;
    if (!WriteFile(connection.h, message.data() + sent, chunk, &written, nullptr) || written == 0) return false;
    sent += written;
  }
  char answer = 0;
  DWORD read = 0;
  if (!ReadFile(connection.h, &answer, 1, &read, nullptr) || read != 1) return false;
  return answer == kHandOverTaken;
}

struct HandOverPipe::Impl {
  Handle pipe;
  Handle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // set by the destructor
  Handle io{CreateEventW(nullptr, TRUE, FALSE, nullptr)};    // the overlapped calls' completion
  Receiver receiver;
  DWORD waitMs = 0;
  std::thread thread;

  void Serve();
  void ServeOne();
  // Waits for an overlapped call begun with `started`; false when it failed, timed out or the pipe is stopping,
  // in which case the call is cancelled before this returns.
  bool Finish(BOOL started, OVERLAPPED& overlapped, DWORD& bytes, DWORD timeout);
  bool ReadExactly(char* buffer, std::size_t count, ULONGLONG deadline);
  bool Stopping() const { return WaitForSingleObject(stop.h, 0) == WAIT_OBJECT_0; }
};

bool HandOverPipe::Impl::Finish(BOOL started, OVERLAPPED& overlapped, DWORD& bytes, DWORD timeout) {
  bytes = 0;
  if (!started) {
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED) return true;  // a start connected between two waits
    if (error != ERROR_IO_PENDING) return false;
  }
  HANDLE events[] = {io.h, stop.h};
  if (WaitForMultipleObjects(2, events, FALSE, timeout) == WAIT_OBJECT_0) {
    return GetOverlappedResult(pipe.h, &overlapped, &bytes, FALSE) != FALSE;
  }
  CancelIoEx(pipe.h, &overlapped);
  GetOverlappedResult(pipe.h, &overlapped, &bytes, TRUE);
  return false;
}

bool HandOverPipe::Impl::ReadExactly(char* buffer, std::size_t count, ULONGLONG deadline) {
  std::size_t done = 0;
  while (done < count) {
    const DWORD left = Left(deadline);
    if (left == 0) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = io.h;
    ResetEvent(io.h);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, kPipeBuffer));
    DWORD read = 0;
    if (!Finish(ReadFile(pipe.h, buffer + done, chunk, nullptr, &overlapped), overlapped, read, left) || read == 0) {
      return false;
    }
    done += read;
  }
  return true;
}

void HandOverPipe::Impl::ServeOne() {
  // A start that stalls half-way is dropped, so that it cannot hold the window's pipe.
  const ULONGLONG deadline = GetTickCount64() + 2ull * waitMs;
  std::string header(kHandOverHeaderSize, '\0');
  if (!ReadExactly(header.data(), header.size(), deadline)) return;
  const std::optional<std::uint32_t> size = HandOverBodySize(header);
  if (!size) return;
  std::string body(*size, '\0');
  if (!ReadExactly(body.data(), body.size(), deadline)) return;
  std::vector<std::u16string> paths;
  const bool ok = HandOverBodyPaths(body, paths);

  const char answer = ok ? kHandOverTaken : kHandOverRefused;
  OVERLAPPED overlapped{};
  overlapped.hEvent = io.h;
  ResetEvent(io.h);
  DWORD written = 0;
  if (!Finish(WriteFile(pipe.h, &answer, 1, nullptr, &overlapped), overlapped, written, Left(deadline)) ||
      written != 1) {
    return;
  }
  if (ok) receiver(std::move(paths));
  // Disconnecting throws away what the start has not read yet: the answer is left until the start closes its end.
  char rest = 0;
  while (ReadExactly(&rest, 1, deadline)) {
  }
}

void HandOverPipe::Impl::Serve() {
  while (!Stopping()) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = io.h;
    ResetEvent(io.h);
    DWORD unused = 0;
    const BOOL started = ConnectNamedPipe(pipe.h, &overlapped);
    const DWORD error = started ? ERROR_SUCCESS : GetLastError();
    // ERROR_NO_DATA: a start came and went before it was seen. Any other failure ends the listening.
    if (!started && error != ERROR_IO_PENDING && error != ERROR_PIPE_CONNECTED && error != ERROR_NO_DATA) break;
    SetLastError(error);
    if (error != ERROR_NO_DATA && Finish(started, overlapped, unused, INFINITE)) ServeOne();
    DisconnectNamedPipe(pipe.h);
  }
}

HandOverPipe::HandOverPipe() : m_impl(std::make_unique<Impl>()) {}

HandOverPipe::~HandOverPipe() {
  if (m_impl->stop.h) SetEvent(m_impl->stop.h);
  if (m_impl->thread.joinable()) m_impl->thread.join();
}

int HandOverPipe::Listen(const std::u16string& pipe, Receiver receiver, int waitMs) {
  if (m_impl->pipe.h) return static_cast<int>(ERROR_ALREADY_EXISTS);
  if (pipe.empty()) return static_cast<int>(ERROR_INVALID_NAME);
  if (!m_impl->stop.h || !m_impl->io.h) return static_cast<int>(GetLastError());
  std::vector<unsigned char> tokenUser = ProcessUser();
  PSID user = UserSid(tokenUser);
  if (!user) return static_cast<int>(ERROR_NO_SUCH_USER);

  // One entry: the user, who owns the pipe as well (an elevated process would otherwise make the
  // Administrators its owner, whom a start does not trust).
  const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user);
  std::vector<unsigned char> aclBuffer(aclSize);
  auto* acl = reinterpret_cast<ACL*>(aclBuffer.data());
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeAcl(acl, aclSize, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) ||
      !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
      !SetSecurityDescriptorOwner(&descriptor, user, FALSE)) {
    return static_cast<int>(GetLastError());
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  // The first instance and the only one: while this window lives, nobody else can serve under the name.
  const std::wstring name = win32::WideFromText(pipe);
  const HANDLE made =
      CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer,
                       kPipeBuffer, 0, &attributes);
  if (made == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  m_impl->pipe.h = made;
  // Where the system does not hold to the first instance (Wine), the count of instances still tells that someone
  // else made the pipe before.
  DWORD instances = 0;
  const DWORD refusal = !GetNamedPipeHandleStateW(made, nullptr, &instances, nullptr, nullptr, nullptr, 0)
                            ? GetLastError()
                        : instances != 1 ? ERROR_ACCESS_DENIED
                                         : ERROR_SUCCESS;
  if (refusal != ERROR_SUCCESS) {
    CloseHandle(m_impl->pipe.h);
    m_impl->pipe.h = nullptr;
    return static_cast<int>(refusal);
  }
  m_impl->receiver = std::move(receiver);
  m_impl->waitMs = static_cast<DWORD>(waitMs);
  try {
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Serve(); });
  } catch (const std::system_error& error) {
    CloseHandle(m_impl->pipe.h);
    m_impl->pipe.h = nullptr;
    return error.code().value() != 0 ? error.code().value() : static_cast<int>(ERROR_NOT_ENOUGH_MEMORY);
  }
  return 0;
}

}  // namespace platform
