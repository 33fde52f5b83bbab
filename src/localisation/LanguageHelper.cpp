/*
 * Keeps the name of the running language and a cached table of its translations, and serves the
 * custom text editor with the language Config.ini names. TranslateText loads the table lazily
 * under a mutex. It reloads the table when the name or the data folder differs from what it was
 * loaded with, or after ForgetRunningLanguage, which SetCurrentLanguageName and WriteTranslation
 * call. The editor's readers and WriteTranslation go to the configured file on every call instead
 * of to the cache. LanguageTable keys its values by trimmed, case-folded text, so lookups ignore
 * surrounding blanks and letter case.
 */
#include "LanguageHelper.h"

#include "common/AppPaths.h"
#include "core/IniHelper.h"
#include "core/SearchFileHelper.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString TranslationsSection = QStringLiteral("Translations");
const QString DefaultLanguage = Settings::CurrentLanguage.Default;

QString &CurrentLanguage()
{
    static QString name = DefaultLanguage;
    return name;
}

// The language file the custom text editor works on: the one Config.ini names right now,
// which may differ from the language the running windows were translated with.
QString ConfiguredLanguageFile()
{
    const QString name = ReadSetting(Settings::CurrentLanguage);
    return name.isEmpty() ? QString() : LanguageFilePath(name);
}

QList<QPair<QString, QString>> ConfiguredTranslations()
{
    const QString path = ConfiguredLanguageFile();
    if (path.isEmpty())
        return {};
    // A file that cannot be read gives no pairs rather than an error.
    return IniReadSection(TranslationsSection, path).value_or(QList<QPair<QString, QString>>());
}

QString LookupKey(const QString &text)
{
    // Both stored keys and looked-up texts pass through here, so "  Save " and "SAVE" both become
    // "save" and meet the same entry.
    return text.trimmed().toCaseFolded();
}

// The table of the running language, shared by every caller; statistics compose their
// texts off the window thread.
struct RunningLanguage
{
    QMutex Lock;
    QString Name;
    QString Folder;
    bool Loaded = false;
    LanguageTable Table;
};

RunningLanguage &Running()
{
    static RunningLanguage running;
    return running;
}

void ForgetRunningLanguage()
{
    RunningLanguage &running = Running();
    // Only the flag is cleared; the next TranslateText reloads the table before using it.
    const QMutexLocker locker(&running.Lock);
    running.Loaded = false;
}

} // namespace

QString CurrentLanguageName()
{
    return CurrentLanguage();
}

void SetCurrentLanguageName(const QString &name)
{
    CurrentLanguage() = name;
    ForgetRunningLanguage();
}

QString TranslateText(const QString &text)
{
    RunningLanguage &running = Running();
    const QMutexLocker locker(&running.Lock);
    // Another data folder (a test's) has other language files.
    const QString folder = AppPath(QStringLiteral("Data/Language"));
    // The whole load happens under the lock, so a thread composing statistics never sees a
    // half-filled table.
    if (!running.Loaded || running.Name != CurrentLanguage() || running.Folder != folder) {
        running.Name = CurrentLanguage();
        running.Folder = folder;
        running.Table = LanguageTable::Load(running.Name);
        running.Loaded = true;
    }
    return running.Table.Translate(text);
}

QString LoadCurrentLanguageName()
{
    SetCurrentLanguageName(ReadSetting(Settings::CurrentLanguage));
    return CurrentLanguageName();
}

QString LanguageFilePath(const QString &name)
{
    return AppPath(QStringLiteral("Data/Language/")) + name + QStringLiteral(".ini");
}

QStringList GetLanguageList()
{
    const QString extension = QStringLiteral(".ini");
    QStringList names;
    for (const QString &file : FolderFileNames(AppPath(QStringLiteral("Data/Language")))) {
        // The length test drops a file named only ".ini"; "English.ini" becomes "English". Names
        // come in the order FolderFileNames returns them.
        if (file.endsWith(extension) && file.size() > extension.size())
            names.append(file.chopped(extension.size()));
    }
    return names;
}

QStringList GetTranslationKeys()
{
    QStringList keys;
    for (const auto &pair : ConfiguredTranslations())
        keys.append(pair.first);
    return keys;
}

QStringList GetTranslationValues()
{
    QStringList values;
    for (const auto &pair : ConfiguredTranslations())
        values.append(pair.second);
    return values;
}

bool WriteTranslation(const QString &section, const QString &key, const QString &value)
{
    const QString path = ConfiguredLanguageFile();
    const bool written = !path.isEmpty() && IniWriteString(section, key, value, path);
    // Cleared whether or not the write succeeded, so the next TranslateText reads the running
    // table again from the file.
    ForgetRunningLanguage();
    return written;
}

QHash<QString, QString> ShippedTranslations(const QString &languageName)
{
    // Registers the compiled-in resource so the ":/languages/" path resolves even when the
    // resource lives in a static library.
    Q_INIT_RESOURCE(languages);
    QHash<QString, QString> values;
    QFile file(QStringLiteral(":/languages/") + languageName + QStringLiteral(".ini"));
    if (languageName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return values;
    // The shipped files are ours: one section header a line, then key=value lines.
    bool inSection = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            inSection = text.compare(QLatin1Char('[') + TranslationsSection + QLatin1Char(']'),
                                     Qt::CaseInsensitive) == 0;
        } else if (const qsizetype equals = text.indexOf(QLatin1Char('=')); inSection && equals > 0) {
            values.insert(text.left(equals), text.mid(equals + 1));
        }
    }
    return values;
}

LanguageTable LanguageTable::Load(const QString &languageName)
{
    if (languageName.isEmpty())
        return {};
    return FromFile(LanguageFilePath(languageName));
}

LanguageTable LanguageTable::FromFile(const QString &path)
{
    LanguageTable table;
    const auto pairs = IniReadSection(TranslationsSection, path);
    // IniReadSection gives no value for a missing or unreadable file; the table then stays empty
    // and Translate returns every text as it is.
    if (!pairs)
        return table;
    for (const auto &[key, value] : *pairs) {
        const QString trimmed = value.trimmed();
        // A blank value means "keep the built-in text"; such keys need no entry.
        if (!trimmed.isEmpty())
            table.FValues.insert(LookupKey(key), trimmed);
    }
    return table;
}

QString LanguageTable::Translate(const QString &text) const
{
    // Blank or whitespace-only text comes back unchanged without a lookup, as does any text when
    // the table is empty.
    if (FValues.isEmpty() || text.trimmed().isEmpty())
        return text;
    const auto found = FValues.constFind(LookupKey(text));
    return found == FValues.constEnd() ? text : *found;
}
