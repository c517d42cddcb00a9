/*
 * Turns error numbers and std::error_code values into Russian message text and sorts errors into
 * failures of the system and problems of a path. Each error_code overload first reduces the code
 * to its default error condition, and only a generic-category condition is looked up by errno
 * value. Lookups scan short constant arrays from the start. A number absent from the text table
 * falls back to the standard library's own message.
 */
#include "records/system_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace veltran {

namespace {

// The errors a run can meet when it reads directories and writes files.
constexpr std::pair<int, const char*> kTexts[] = {
    {EACCES, "отказано в доступе"},
    {EPERM, "операция не позволена"},
    {ENOENT, "нет такого файла или каталога"},
    {ENOTDIR, "не является каталогом"},
    {EISDIR, "это каталог"},
    {ENOSPC, "на устройстве не осталось свободного места"},
#ifdef EDQUOT
    {EDQUOT, "превышена дисковая квота"},
#endif
    {EFBIG, "файл слишком велик"},
    {EROFS, "файловая система доступна только для чтения"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {ELOOP, "слишком много уровней символьных ссылок"},
    {EEXIST, "файл уже существует"},
    {EIO, "ошибка ввода-вывода"},
    {EMFILE, "слишком много открытых файлов"},
    {ENFILE, "слишком много открытых файлов в системе"},
    {EAGAIN, "ресурс временно недоступен"},
    {ENOMEM, "не хватает памяти"},
    {EBUSY, "устройство или ресурс занято"},
    {EXDEV, "файлы на разных устройствах"},
    {EINVAL, "недопустимый аргумент"},
    {EINTR, "операция прервана"},
    {ENOTEMPTY, "каталог не пуст"},
    {ETXTBSY, "файл занят"},
    {ETIMEDOUT, "время ожидания истекло"},
    {ENETDOWN, "сеть не работает"},
    {ENETUNREACH, "сеть недоступна"},
    {ECONNRESET, "соединение сброшено"},
    {ECONNABORTED, "соединение прервано"},
    {ENOTCONN, "нет соединения"},
    {EHOSTUNREACH, "узел недоступен"},
    {ENXIO, "нет такого устройства или адреса"},
    {ENOBUFS, "не хватает места в буферах"},
    {ENETRESET, "соединение сброшено сетью"},
    {EOVERFLOW, "значение слишком велико для типа данных"},
#ifdef EREMOTEIO
    {EREMOTEIO, "ошибка ввода-вывода на удаленном узле"},
#endif
#ifdef ENOLINK
    {ENOLINK, "связь разорвана"},
#endif
#ifdef EHOSTDOWN
    {EHOSTDOWN, "узел не работает"},
#endif
#ifdef ESTALE
    {ESTALE, "файл на сетевом ресурсе больше не доступен"},
#endif
};

// Errors of the system rather than of a file: out of memory or descriptors,
// and the input/output errors of disks and network shares.
constexpr int kSystemFailures[] = {
    ENOMEM,    EMFILE,     ENFILE,       EIO,      ETIMEDOUT,    ENETDOWN, ENETUNREACH,
    ENETRESET, ECONNRESET, ECONNABORTED, ENOTCONN, EHOSTUNREACH, ENOBUFS,
#ifdef EHOSTDOWN
    EHOSTDOWN,
#endif
#ifdef ESTALE
    ESTALE,
#endif
#ifdef EREMOTEIO
    EREMOTEIO,
#endif
#ifdef ENOLINK
    ENOLINK,
#endif
};

}  // namespace

std::string SystemErrorText(int errorNumber) {
    for (const auto& [number, text] : kTexts) {
        if (number == errorNumber) return text;
    }
    // A number missing from kTexts gets the standard library's generic-category text, which is not
    // translated.
    return std::generic_category().message(errorNumber);
}

// Membership in kSystemFailures only; any other number, 0 included, counts as a problem of the
// file or directory.
bool IsSystemFailure(int errorNumber) {
    for (const int failure : kSystemFailures) {
        if (failure == errorNumber) return true;
    }
    return false;
}

// Compared as error conditions, so a platform-specific code also matches when its category maps it
// to one of these two generic conditions.
bool IsNothingThere(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// A code whose default condition is not generic is never a system failure, so such an error is
// treated as one about the file.
bool IsSystemFailure(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() && IsSystemFailure(condition.value());
}

std::string SystemErrorText(const std::error_code& error) {
    // Platform codes (Windows' own) are compared through their portable meaning.
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category()) return SystemErrorText(condition.value());
    // A condition outside the generic category keeps the code's own message, untranslated.
    return error.message();
}

}  // namespace veltran
