// Kernel services: errors, handles, synchronisation, threads, processes,
// time, files and folders, code pages, wide strings, GUIDs, memory, modules
// and resources.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

#include "platform/types.h"

// ---------------------------------------------------------------- errors
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_CANCELLED 1223L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_TIMEOUT 1460L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_BADKEY 1010L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

DWORD GetLastError();
void SetLastError(DWORD error);

// ------------------------------------------------------ handles and waits
BOOL CloseHandle(HANDLE handle);

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// Waits on events, mutexes, threads and processes, local or named. Returns
// WAIT_OBJECT_0 + the lowest index of a signalled object, WAIT_ABANDONED_0 +
// index for a mutex whose owner ended without releasing it (the caller now
// owns it), WAIT_TIMEOUT or WAIT_FAILED. Waiting for all objects at once is
// refused with ERROR_NOT_SUPPORTED, as on the device.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

namespace platform {
// For waits that also watch something of their own (a message queue):
// waits like WaitForMultipleObjects and also ends with WAIT_OBJECT_0 + count
// when `ready` answers true. `ready` is asked at the start and whenever
// WakeWaiters is called or an object changes; `count` may be 0.
DWORD WaitForObjectsOrCondition(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                const std::function<bool()>& ready);
// Makes every waiting thread of the process look at its objects and
// conditions again.
void WakeWaiters();
}  // namespace platform

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Named mutexes and events are shared by all processes on one device root.
// Names are compared with case and share one namespace: a name in use by the
// other kind gives null and ERROR_INVALID_HANDLE. Opening a name that some
// process holds sets ERROR_ALREADY_EXISTS (the initial owner / state
// arguments are then ignored); otherwise the last error is 0. A name lives
// while some live process has a handle to it.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
// Opens a named mutex that some process holds, never making one: null and
// ERROR_FILE_NOT_FOUND when the name is free, ERROR_INVALID_HANDLE when an
// event has it. The access and inherit arguments are not checked.
#define SYNCHRONIZE 0x00100000L
#define MUTEX_ALL_ACCESS 0x001F0001L
HANDLE OpenMutexW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3
BOOL EventModify(HANDLE event, DWORD function);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

// -------------------------------------------------------------- threads
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259

// Thread ids are the system's thread ids. A thread created with
// CREATE_SUSPENDED starts running at ResumeThread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
DWORD GetCurrentThreadId();
HANDLE GetCurrentThread();
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
void Sleep(DWORD milliseconds);

// ------------------------------------------------------------ processes
struct STARTUPINFOW {
  DWORD cb;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts the device program `application`: a device path "...\Name.exe" runs
// the host executable "Name" at that place below the device root (the run
// and test scripts put links to the built programs there); a name without a
// folder is a program of "\Windows". `commandLine` holds the arguments,
// split as Windows programs do, which the program gets as argv[1..]; without
// `application` its first word names the program. The child's device root
// is the caller's. Missing program: FALSE and ERROR_FILE_NOT_FOUND.
// hThread names the process too. Exit codes of programs are 0-255; a
// process ended by a signal other than TerminateProcess's reports 128 + the
// signal number.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();
[[noreturn]] void ExitProcess(UINT exitCode);

// -------------------------------------------------------------- time
// The local zone comes from TZ. SetLocalTime fails with ERROR_ACCESS_DENIED:
// the device clock is the host's.
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
BOOL SetLocalTime(const SYSTEMTIME* time);
// Rejects fields out of range (year 1601-30827, a day the month lacks, hour
// 24, ...) with ERROR_INVALID_PARAMETER; wDayOfWeek is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// Fills wDayOfWeek.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// By the zone's rules at that instant, daylight saving included. A local time
// that occurs twice is the earlier instant; one that is skipped is read on
// the clock in force before the change.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
// Milliseconds of a monotonic clock; wraps as a DWORD.
DWORD GetTickCount();

struct TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes, UTC = local + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* info);

// Locale formatting; the locale is fixed en-US.
using LCID = DWORD;
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define DATE_SHORTDATE 0x00000001  // M/d/yyyy
#define DATE_LONGDATE 0x00000002   // dddd, MMMM dd, yyyy
#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008
// A null date or time is the local "now". Pictures: d dd ddd dddd, M MM MMM
// MMMM, y yy yyyy, gg and 'quoted text' for dates; h hh H HH m mm s ss t tt
// for times (default "h:mm:ss tt"). A picture together with DATE_SHORTDATE
// or DATE_LONGDATE fails with ERROR_INVALID_FLAGS. Returns the characters
// written including the NUL (the size needed when outChars is 0), or 0 with
// ERROR_INSUFFICIENT_BUFFER / ERROR_INVALID_PARAMETER.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out,
                   int outChars);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out,
                   int outChars);

// --------------------------------------------------------- files and folders
// Paths are device paths ("\My Documents\Koravel\Checking.kvd") below the
// device root; a path that would leave the root is refused. Existing names
// are found without regard to case; new names keep the case given. Both
// '\' and '/' separate. Share modes are accepted and not enforced.
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef ERROR_NEGATIVE_SEEK
#define ERROR_NEGATIVE_SEEK 131L
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// A file it creates with FILE_ATTRIBUTE_TEMPORARY can be read and written
// by its owner alone.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileW(LPCWSTR path);
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryW(LPCWSTR path);
// A folder reports exactly FILE_ATTRIBUTE_DIRECTORY; a file
// FILE_ATTRIBUTE_ARCHIVE, with FILE_ATTRIBUTE_READONLY when it cannot be
// written.
DWORD GetFileAttributesW(LPCWSTR path);
// Only FILE_ATTRIBUTE_READONLY of a file has an effect.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
// Patterns use '*' and '?'; entries come in sorted order, "." and ".." first
// for a folder's contents.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

// "\Temp\": returns its length, or the size needed (NUL included) when the
// buffer is too small.
DWORD GetTempPathW(DWORD bufferChars, LPWSTR buffer);
// folder + up to three characters of prefix + the unique number in hex +
// ".tmp" into a buffer of MAX_PATH characters. With unique 0 a free number is
// chosen and the empty file created, as with FILE_ATTRIBUTE_TEMPORARY;
// otherwise nothing is created.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTUP 0x0007
#define CSIDL_FONTS 0x0014
#define CSIDL_APPDATA 0x001A
#define CSIDL_WINDOWS 0x0024
#define CSIDL_PROGRAM_FILES 0x0026
// Fixed folders: "\My Documents", "\Program Files", "\Windows",
// "\Windows\Start Menu\Programs", ... into a buffer of MAX_PATH characters.
// Fails with ERROR_PATH_NOT_FOUND when the folder is missing and `create` is
// FALSE.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

namespace platform {
// The host folder that holds the device's file system: $KORAVEL_DEVICE_ROOT,
// else $XDG_DATA_HOME/koravel/device, else ~/.local/share/koravel/device.
// Created when missing, with the fixed folders "My Documents", "Temp",
// "Program Files" and "Windows".
std::string DeviceRoot();
// Maps a device path (UTF-16 or UTF-8) to the host path below the device
// root, resolving existing components without regard to case (the rest keep
// the case given; the path need not exist). Returns false with the last
// error set for a path that would leave the root (".." or a folder link
// leading out: ERROR_ACCESS_DENIED) or cannot be a name (NUL, ':', '*', ...:
// ERROR_INVALID_NAME). A link as the last component is returned as it is, so
// that program links in the program folder can be run.
bool DevicePathToHostPath(const std::u16string& devicePath, std::string& hostPath);
bool DevicePathToHostPath(const std::string& devicePathUtf8, std::string& hostPath);
// Whether the device path names a file (not a folder, nor a link) that the
// host user running this process owns.
bool IsOwnFile(const std::u16string& devicePath);
}  // namespace platform

// ------------------------------------------------------ code pages, strings
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_1252 1252
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_COMPOSITECHECK 0x00000200
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// CP_ACP is Windows-1252. Sizes count characters; -1 means NUL-terminated
// (the NUL is converted and counted). outChars 0 returns the size needed; a
// short buffer gives 0 and ERROR_INSUFFICIENT_BUFFER. Invalid UTF-8 and lone
// surrogates become U+FFFD unless MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS
// ask for ERROR_NO_UNICODE_TRANSLATION. Characters 1252 lacks become the
// default character ('?' when defaultChar is null) and set *usedDefault.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out,
                        int outChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int chars, LPSTR out,
                        int outBytes, LPCSTR defaultChar, BOOL* usedDefault);

int lstrlenW(LPCWSTR text);
LPWSTR lstrcpyW(LPWSTR to, LPCWSTR from);
LPWSTR lstrcpynW(LPWSTR to, LPCWSTR from, int maxChars);
LPWSTR lstrcatW(LPWSTR to, LPCWSTR from);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
// printf-style formatting of wide text: %s and %ls take LPCWSTR, %hs and %S
// narrow 1252 text, %c / %lc a WCHAR, %hc / %C a narrow char, and d i u x X o
// p with h, l (32 bits, as on the device), ll / I64 (64 bits), I (pointer
// size), flags - + space # 0, width and precision (also *); e f g take a
// double. Stores at most 1024 characters including the NUL, as the original;
// returns the characters stored without the NUL.
int wsprintfW(LPWSTR out, LPCWSTR format, ...);
int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args);
// Bounded form: stores at most outChars characters including the NUL (always
// NUL-terminated when outChars > 0); returns the length, or -1 when the text
// was cut.
int platform_snwprintf(LPWSTR out, size_t outChars, LPCWSTR format, ...);
int platform_vsnwprintf(LPWSTR out, size_t outChars, LPCWSTR format, va_list args);
// In place; a "pointer" below 0x10000 is a single character, whose mapping
// is returned the same way. Case pairs are those of FoldCaseWide.
WCHAR* CharUpperW(WCHAR* text);
WCHAR* CharLowerW(WCHAR* text);

namespace platform {
// Case fold of one Windows-1252 byte (to upper case) used by every
// comparison of names without regard to case: a-z, the Latin-1 letters
// 0xE0-0xFE except 0xF7, and the pairs 0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E,
// 0xFF/0x9F.
unsigned char FoldCase1252(unsigned char c);
// Compares narrow 1252 texts without regard to case by their folded
// (unsigned) byte values: <0, 0, >0. A null text is empty.
int CompareNoCase1252(const char* a, const char* b);
// The same fold for UTF-16 (other characters unchanged). Wide texts compare
// by the 1252 byte value of each folded character, characters without one
// after all of those, so wide and narrow texts sort alike. lstrcmpiW is this
// comparison; lstrcmpW the same order without the fold.
char16_t FoldCaseWide(char16_t c);
int CompareNoCaseWide(const char16_t* a, const char16_t* b);

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Ansi1252ToUtf16(const std::string& text);
std::string Utf16ToAnsi1252(const std::u16string& text);
}  // namespace platform

// --------------------------------------------------------- GUIDs and memory
// A random GUID (RFC 4122 version 4) from the kernel's random source.
HRESULT CoCreateGuid(GUID* guid);

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
// Handles are the memory itself. LMEM_ZEROINIT zeroes a new block and, on
// LocalReAlloc, the part a block grows by; a block may move on LocalReAlloc.
// LocalFree returns null on success.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);
HLOCAL LocalFree(HLOCAL memory);
SIZE_T LocalSize(HLOCAL memory);

// ------------------------------------------------ modules and resources
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

// The running program's path as a device path: the path below the device
// root it was started from ("\Program Files\Koravel\KoravelPPC.exe" for a
// link there), else "\Windows\<name>.exe"; HMODULE null is the program.
// For a library, the device path it was loaded by. A short buffer gets a
// cut, terminated copy, the result `chars` and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD chars);
HMODULE GetModuleHandleW(LPCWSTR name);
// "<folder>\Name.dll" loads the host library "libName.so" of that device
// folder, else of "$KORAVEL_BIN_DIR/../lib"; a name without a folder is
// looked for in "\Windows" first. Exports are found by name only.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddressW(HMODULE module, LPCWSTR procName);
void* GetProcAddressA(HMODULE module, LPCSTR procName);

// Copies string `id` of the program's string table; at most bufferChars - 1
// characters and a NUL; returns the characters copied. With bufferChars 0,
// stores a read-only pointer to the text in *(LPCWSTR*)buffer and returns its
// length. A missing id (or an empty text, as in a compiled table) gives 0 and
// ERROR_RESOURCE_NAME_NOT_FOUND. The instance is not looked at.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferChars);

// Version resources of our own programs. Only the running program's file
// has one (a name whose base name, without ".exe", is the program's); other
// files fail with ERROR_RESOURCE_TYPE_NOT_FOUND. GetFileVersionInfoW needs a
// buffer of the size GetFileVersionInfoSizeW reports (ERROR_INSUFFICIENT_BUFFER
// otherwise). VerQueryValueW answers "\\" (VS_FIXEDFILEINFO),
// "\\VarFileInfo\\Translation" (0x0409, 0x04B0; length in bytes) and
// "\\StringFileInfo\\040904B0\\<name>" for ProductName, ProductVersion,
// FileVersion, CompanyName and FileDescription (length in characters,
// NUL included); the result points into the block.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
#define VFT_APP 0x00000001
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, LPVOID data);
BOOL VerQueryValueW(const LPVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);

namespace platform {
// A program's compiled-in resources. Each program defines one table (see
// resources.h); the layer looks it up through this registration.
struct StringResource {
  UINT id;
  const char16_t* text;
};
struct VersionResource {
  const char16_t* productName;
  const char16_t* productVersion;  // "1.0.0.0"
  const char16_t* fileVersion;
  const char16_t* companyName;
  const char16_t* fileDescription;
};
// Registers the program's table (replacing an earlier one; the entries must
// outlive their use). Safe to call from a static initializer. Of equal ids
// the first counts.
void RegisterStringTable(const StringResource* table, size_t count);
// The program's version texts (null fields are absent); the object must
// outlive its use.
void RegisterVersionResource(const VersionResource* version);
}  // namespace platform
