// Latin-1 at the toolkit boundary: the program's texts are single-byte, Qt's are not. Every
// conversion between the two goes through these.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

inline QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
// Characters outside Latin-1 become '?'.
inline std::string Bytes(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace platform
