// The shipped language files cover the printing windows: every built-in text is a key of
// the Chinese file, mapped to itself, and the English file translates each of them.
#include "core/IniHelper.h"
#include "localisation/FormTranslator.h"
#include "printing/ufrmPrintSetting.h"
#include "printing/ufrmTemplate.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <memory>

class TestPrintingLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("简体中文") << "简体中文";
        QTest::newRow("English") << "English";
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, language);
        TestAppDir app(TestAppDir::Empty);
        const auto pairs = IniReadSection("Translations", SourcePath("Data/Language/" + language + ".ini"));
        QVERIFY(pairs.has_value());
        QHash<QString, QString> values;
        for (const auto &[key, value] : *pairs)
            values.insert(key.trimmed().toCaseFolded(), value.trimmed());
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));

        const std::unique_ptr<QWidget> windows[]
            = {std::make_unique<TfrmPrintSetting>(), std::make_unique<TfrmTemplate>()};
        QStringList wrong;
        for (const auto &window : windows) {
            for (const QString &text : TranslatableTexts(window.get())) {
                // A text with a line break cannot be a key, so it keeps its own text.
                if (!text.contains(han) || text.contains('\n'))
                    continue;
                const QString key = text.trimmed().toCaseFolded();
                const QString value = values.value(key);
                const bool good = language == "English" ? !value.isEmpty() && !value.contains(han)
                                                        : value == text.trimmed();
                if (!values.contains(key) || !good)
                    wrong.append(text + " -> " + value);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(" | ")));
    }
};

QTEST_MAIN(TestPrintingLanguages)
#include "tst_printinglanguages.moc"
