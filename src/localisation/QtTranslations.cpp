/*
 * Installs Qt's own translations for the program's language and owns the installed translators in
 * a static list. Each translator can then be removed from the application before it is destroyed
 * when the language changes.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>> &Installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

QLocale LocaleOfLanguage(const QString &languageName)
{
    // Only "English", in any letter case, picks en_US; an empty or unknown name falls to zh_CN.
    if (languageName.compare(QStringLiteral("English"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(QLocale::Chinese, QLocale::China);
}

bool InstallQtTranslations(const QString &languageName)
{
    for (const std::unique_ptr<QTranslator> &translator : Installed())
        QCoreApplication::removeTranslator(translator.get());
    Installed().clear();

    const QLocale locale = LocaleOfLanguage(languageName);
    QLocale::setDefault(locale);
    if (locale.language() == QLocale::English)
        return true;
    // qtbase holds the widgets, the dialogs and printing; the system's Qt ships it.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool complete = true;
    for (const QString &catalogue : {QStringLiteral("qtbase")}) {
        auto translator = std::make_unique<QTranslator>();
        // Looks for a file such as qtbase_zh_CN.qm under Qt's translations folder. A failure marks
        // the result false, but the loop goes on.
        if (!translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
            complete = false;
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        Installed().push_back(std::move(translator));
    }
    return complete;
}
