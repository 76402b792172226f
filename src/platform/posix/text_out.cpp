/*
 * Sends the program's own UTF-8 words to standard output or standard error, converted first when
 * the locale's character set is GBK and otherwise byte for byte.
 */
#include "platform/text_out.h"

#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/posix/locale_charset.h"
#include "platform/posix/restore.h"

namespace liguang::platform {

Language system_language() { return Language::chinese; }

bool write_text(std::string_view utf8, Stream stream)
{
    const std::string bytes = locale_charset().charset == Charset::gbk ? utf8_to_gbk(utf8) : std::string(utf8);
    return write_all(stream == Stream::errors ? STDERR_FILENO : STDOUT_FILENO, bytes.data(), bytes.size());
}

}  // namespace liguang::platform
