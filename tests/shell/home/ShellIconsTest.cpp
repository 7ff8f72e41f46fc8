/*
 * Checks that icon names used by the shell lead to a drawable icon. The first data function
 * gathers names from the navigation catalogue, the rail, the account menu, the welcome tour and a
 * hand-kept list, and gives each its own row, so a failure tells where the name came from. Each
 * row is then looked up and painted into a small image, while a second pair of functions checks
 * that odd names are refused.
 */
#include "shell/home/AccountMenu.h"
#include "shell/home/RailItems.h"
#include "shell/home/WelcomeTour.h"
#include "core/router/NavCatalogue.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "ui/NamedIcons.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace quoven;

namespace {

// An icon that resolves draws something: a missing one used to show as an
// empty square.
bool drawsInk(const QString &name)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill leftover memory could pass for
    // ink.
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (!paintNamedIcon(p, name, QRectF(0, 0, 24, 24), Qt::black))
        return false;
    // Painting has to be finished before the pixels are read back.
    p.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

}  // namespace

class ShellIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNamedIconResolves_data()
    {
        QTest::addColumn<QString>("icon");
        QSet<QString> seen;
        // The same place and icon pair is added once, which keeps row names unique. An icon shared
        // by two places still gets a row for each.
        const auto add = [&](const QString &where, const QString &icon) {
            if (seen.contains(where + icon))
                return;
            seen.insert(where + icon);
            QTest::newRow(qPrintable(where + u' ' + icon)) << icon;
        };
        for (const NavEntry &entry : navEntries())
            add(QStringLiteral("catalogue ") + entry.path, entry.icon);
        for (const RailItem &item : railItems())
            add(QStringLiteral("rail ") + item.path, item.icon);
        const AppLocalizationsVi vi;
        // An owner on a device with biometrics gets the longest menu, so the rows for profile,
        // store and biometrics are covered too.
        for (const AccountMenuRow &row : accountMenuRows(QStringLiteral("OWNER"), QStringLiteral("vi"), true, false, vi))
            add(QStringLiteral("account menu ") + row.key, accountMenuIconOf(row.key));
        const QStringList everyPermission{QStringLiteral("reports"), QStringLiteral("menu"), QStringLiteral("orders"),
                                          QStringLiteral("tickets"), QStringLiteral("marketing"), QStringLiteral("hr.read"),
                                          QStringLiteral("hr.write"), QStringLiteral("settings")};
        for (const QString &key : tourPagesFor(QStringLiteral("OWNER"), everyPermission)) {
            const WelcomeTourPage page = tourPageContent(key, vi);
            if (!page.first)  // the first page shows the brand mark
                add(QStringLiteral("tour ") + key, page.icon);
        }
        // Drawn by the shell by name: the compact bar's "More" tab, the header's
        // buttons, the bell's rows and the quick-search rows.
        for (const char *name : {"more", "menu", "plus", "close", "search", "refresh", "bell", "logout", "person",
                                 "payments", "warning", "ticket", "calendar", "fingerprint", "person_remove", "chat",
                                 "receipt", "shopping_cart", "person_outline"})
            add(QStringLiteral("shell"), QString::fromLatin1(name));
    }
    void everyNamedIconResolves()
    {
        QFETCH(QString, icon);
        // An entry with an empty icon still gets a row and fails here with its own message, before
        // the lookup and the painting.
        QVERIFY2(!icon.isEmpty(), "an entry names no icon");
        QVERIFY2(hasNamedIcon(icon), qPrintable(QStringLiteral("no bundled icon \"%1\"").arg(icon)));
        QVERIFY(drawsInk(icon));
    }

    void unknownOrOddNamesDoNotResolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("no_such_icon");
        QTest::newRow("empty") << QString();
        QTest::newRow("path") << QStringLiteral("../fonts/OFL");
        QTest::newRow("upper case") << QStringLiteral("Dashboard");
    }
    void unknownOrOddNamesDoNotResolve()
    {
        // Both lookups must agree on a refusal: the name is not known, and no resource path comes
        // back, even for a name that climbs out of its folder or differs by a capital letter.
        QFETCH(QString, name);
        QVERIFY(!hasNamedIcon(name));
        QVERIFY(namedIconResource(name).isEmpty());
    }
};

QUOVEN_TEST(ShellIconsTest)
#include "ShellIconsTest.moc"
