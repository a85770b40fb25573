// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The faces the window may take, by the names any locale lists them under.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace vornel::testing {

// Whether `used` is one of the Japanese Gothic faces the window may take,
// under whatever name the locale lists it (a Japanese one lists IPAPGothic as
// "IPA Pゴシック").
inline bool IsJapaneseGothic(const QFontInfo& used) {
  for (const char* latin : {"IPAPGothic", "TakaoPGothic", "Noto Sans CJK JP", "Source Han Sans JP",
                            "VL PGothic", "IPAexGothic", "IPAGothic"}) {
    const QString name = QString::fromLatin1(latin);
    if (QFontDatabase::hasFamily(name) && QFontInfo(QFont(name)).family() == used.family()) {
      return true;
    }
  }
  return false;
}

}  // namespace vornel::testing
