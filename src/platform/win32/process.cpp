/*
 * Runs one program without a window and returns what it printed, collected in a temporary file, so
 * that a child that prints much does not wait on a reader. run_for_output makes the file, starts
 * the child on it, polls until the child ends or passes a bound, then reads the beginning back.
 * The file handle must stay open through all of this, as closing it deletes the file. The quoting
 * functions build the single command line that Windows takes in place of an argument vector.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/win32/process.h"

#include "platform/console.h"

namespace liguang::platform {
namespace {

bool needs_quotes(const std::wstring& argument)
{
    // An empty argument needs quotes too: without them it would leave only a space and vanish from
    // the child's arguments.
    return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

struct Child {
    // Null when the program did not start; otherwise whoever receives it must close it.
    HANDLE process = nullptr;
};

// Starts the program with `output` as its standard output; that handle is
// the only one it inherits.
Child start(const std::vector<std::wstring>& arguments, HANDLE output)
{
    SIZE_T size = 0;
    // This first call fails by design: with no list given it only reports the size the storage
    // needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return {};
    // The attribute list keeps a pointer to this array, not a copy, so the array must live until
    // CreateProcessW has returned.
    HANDLE inherited[] = {output};
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited), nullptr,
                              nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = nullptr;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a string of its own that can be
    // changed.
    std::wstring line = command_line(arguments);
    // Inheritance must be on (TRUE) for the handle list to work; the list then narrows it to the
    // output file.
    BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                  &startup.StartupInfo, &process);
    DeleteProcThreadAttributeList(attributes);
    if (!started) return {};
    CloseHandle(process.hThread);
    return {process.hProcess};
}

// A new file in the temporary folder, inherited by the child, that no one
// else may open and that is deleted when the game closes it.
HANDLE private_file()
{
    wchar_t folder[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0) return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = std::wstring(folder) + L"liguang-version-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) + L".tmp";
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        // Only a name already taken is worth another attempt, which changes the number in the
        // name; on any other error the invalid handle goes back at once.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Waits for the child to end; false when the time ran out or its output
// grew past the bound first.
bool wait_bounded(HANDLE process, HANDLE output, unsigned timeout_ms)
{
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        // Waiting in steps of 20 ms lets the loop look at the file's size and the clock while the
        // child runs.
        if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) return true;
        LARGE_INTEGER size{};
        // Output of exactly fetch_max_bytes still passes; one byte more ends the wait.
        if (GetFileSizeEx(output, &size) && size.QuadPart > fetch_max_bytes) return false;
        if (GetTickCount64() >= deadline) return false;
    }
}

std::string start_of(HANDLE file)
{
    std::string bytes(fetch_read_limit, '\0');
    DWORD got = 0;
    // The inherited handle shares its file position with this one, so the child's writes have left
    // it after the output; without going back the read would find nothing.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::wstring quote_argument(const std::wstring& argument)
{
    if (!needs_quotes(argument)) return argument;
    std::wstring quoted = L"\"";
    // Length of the run of backslashes just before the current character, held back until it is
    // known what follows. One backslash before a quote comes out as three and the quote (1 * 2 +
    // 1); before a letter it stays one.
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows these, so they are doubled as well: an argument ending in one
    // backslash ends in two, and the quote still closes it.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring command_line(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const std::wstring& argument : arguments) {
        if (!line.empty()) line += L' ';
        line += quote_argument(argument);
    }
    return line;
}

std::vector<std::wstring> curl_arguments(const std::wstring& url)
{
    return {L"curl.exe",
            L"-s",
            L"--fail",
            L"--max-time",
            std::to_wstring(curl_time_limit_s),
            L"--max-filesize",
            std::to_wstring(fetch_max_bytes),
            url};
}

std::string run_for_output(const std::vector<std::wstring>& arguments, unsigned timeout_ms)
{
    HANDLE file = private_file();
    if (file == INVALID_HANDLE_VALUE) return {};
    bool finished = false;
    // Starts as a failure, so that an exit status that cannot be read counts as one.
    DWORD status = 1;
    if (Child child = start(arguments, file); child.process) {
        finished = wait_bounded(child.process, file, timeout_ms);
        if (finished) {
            GetExitCodeProcess(child.process, &status);
        } else {
            TerminateProcess(child.process, 1);
            // TerminateProcess only asks for the end; the wait makes sure the child no longer
            // holds the file when it is closed below.
            WaitForSingleObject(child.process, INFINITE);
        }
        CloseHandle(child.process);
    }
    std::string output;
    if (finished && status == 0) output = start_of(file);
    CloseHandle(file);
    return output;
}

}  // namespace liguang::platform
