/*
 * Gives a readable type name for an exception: RTTI supplies the mangled name and the C++ ABI's
 * demangler decodes it, with the mangled text as fallback.
 */
#include "core/errors/ErrorTypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace quoven {

namespace {

QString demangle(const char *mangled)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = status == 0 && readable ? QString::fromLatin1(readable) : QString::fromLatin1(mangled);
    // The demangler allocates its result with malloc; on failure this frees null, which does
    // nothing.
    std::free(readable);
    if (name.startsWith(u"std::"))
        return name;
    // Our own types are named without their namespaces.
    if (!name.contains(u'<')) {
        // "quoven::ImageTooLarge" has its last "::" at 6, so mid(8) leaves "ImageTooLarge".
        // Template names skip this, because their last "::" may sit inside an argument.
        const qsizetype cut = name.lastIndexOf(u"::");
        if (cut >= 0)
            name = name.mid(cut + 2);
    }
    return name;
}

}  // namespace

QString errorTypeName(const std::exception &error)
{
    return demangle(typeid(error).name());
}

QString errorTypeName(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorTypeName(e);
    } catch (...) {
        // A thrown int, for example, ends up here and is named "int".
        if (const std::type_info *type = abi::__cxa_current_exception_type())
            return demangle(type->name());
        return QStringLiteral("unknown");
    }
}

}  // namespace quoven
