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
};

}  // namespace

std::string SystemErrorText(int errorNumber) {
    for (const auto& [number, text] : kTexts) {
        if (number == errorNumber) return text;
    }
    return std::generic_category().message(errorNumber);
}

bool IsResourceShortage(int errorNumber) {
    return errorNumber == ENOMEM || errorNumber == EMFILE || errorNumber == ENFILE;
}

bool IsResourceShortage(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() && IsResourceShortage(condition.value());
}

std::string SystemErrorText(const std::error_code& error) {
    // Platform codes (Windows' own) are compared through their portable meaning.
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category()) return SystemErrorText(condition.value());
    return error.message();
}

}  // namespace veltran
