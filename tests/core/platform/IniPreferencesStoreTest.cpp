/*
 * Writes a preference through one store object and reads it through others opened on the same
 * file, so what is compared has been kept outside the object that wrote it. Three stores take
 * turns: the first writes and syncs, the second reads and removes, the third confirms the removal.
 */
#include "core/platform/IniPreferencesStore.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quoven;

class IniPreferencesStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesOutliveTheStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("text") << QStringLiteral("app_locale") << QVariant(QStringLiteral("vi_VN"));
        QTest::newRow("vietnamese text") << QStringLiteral("tai_khoan_da_nho")
                                         << QVariant(QStringLiteral("chủ quán phở"));
        // The dots belong to the key and must not split it, and the quotes and brackets in the
        // value must survive the INI syntax.
        QTest::newRow("dotted key") << QStringLiteral("ban_ngoai_tuyen.don_cho.v1")
                                    << QVariant(QStringLiteral("[{\"id\":1}]"));
        // The number does not fit in 32 bits, so a narrower conversion would change it.
        QTest::newRow("epoch milliseconds") << QStringLiteral("affiliate_ref_at") << QVariant(qint64(1715000000123));
        QTest::newRow("bool") << QStringLiteral("quoven_khoi_dong_cung_may_da_dat") << QVariant(true);
    }

    void valuesOutliveTheStore()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));

        {
            // The inner scope destroys this store before the next one opens the file.
            IniPreferencesStore first(path);
            first.setValue(key, value);
            first.setValue(QStringLiteral("other"), QStringLiteral("x"));
            first.sync();
        }
        {
            IniPreferencesStore second(path);
            QVERIFY(second.contains(key));
            // INI keeps text, so typed values come back through their conversions.
            QCOMPARE(second.value(key).toString(), value.toString());
            // No sync() follows, yet the third store must see the removal once this one is gone.
            second.remove(QStringLiteral("other"));
        }
        IniPreferencesStore third(path);
        QVERIFY(!third.contains(QStringLiteral("other")));
        // After removal the caller's default is returned, not the old "x".
        QCOMPARE(third.value(QStringLiteral("other"), QStringLiteral("fallback")).toString(), QStringLiteral("fallback"));
    }
};

QUOVEN_TEST(IniPreferencesStoreTest)
#include "IniPreferencesStoreTest.moc"
