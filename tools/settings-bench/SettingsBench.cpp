// quoven_settings_bench: how long one keystroke in the store name field of
// the wide store settings page takes (with every card the page holds, some
// standing in for the cards of later features), from the key event to the
// painted frame, against one keystroke in a bare QLineEdit in a window of
// the same size, measured in the same run.

#include "core/state/ProviderContainer.h"
#include "store/StoreProfile.h"
#include "store/ui/StoreSettingsScreen.h"
#include "ui/AppTextField.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quoven;

namespace {

constexpr int benchKeystrokes = 200;
const QSize benchWindow(1280, 900);

double benchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One key press and release into `edit`, then the frame it dirtied painted.
double keystroke(QWidget *window, QLineEdit *edit, QChar ch)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
    // The layout requests and the paint of the region the key dirtied, as
    // the next frame would do them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    Q_UNUSED(window);
    return timer.nsecsElapsed() / 1e6;
}

std::vector<double> typeInto(QWidget *window, QLineEdit *edit)
{
    edit->setFocus();
    std::vector<double> times;
    const QString letters = QStringLiteral("Quan ca phe mau so mot ");
    for (int i = 0; i < benchKeystrokes; ++i) {
        if (i % 40 == 39)
            edit->clear();
        times.push_back(keystroke(window, edit, letters.at(i % letters.size())));
    }
    return times;
}

StoreProfile benchProfile()
{
    StoreProfile p;
    p.storeName = QStringLiteral("Quán Mẫu");
    p.address = QStringLiteral("12 Nguyễn Huệ, Quận 1");
    p.phone = QStringLiteral("0901 234 567");
    p.wifiName = QStringLiteral("QuanMau-Khach");
    p.wifiPassword = QStringLiteral("caphe2026");
    p.serviceFeePercent = 5;
    p.taxPercent = 8;
    p.storeLat = 10.776889;
    p.storeLng = 106.700806;
    p.shippingEnabled = true;
    p.shippingFeeMode = QStringLiteral("BASE_PER_KM");
    p.shippingBaseFee = 10000;
    p.shippingPerKmFee = 4000;
    return p;
}

// A card of a later feature: a titled box with a few lines.
QWidget *standInCard(const QString &name, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(name);
    auto *column = new QVBoxLayout(card);
    for (int i = 0; i < 4; ++i)
        column->addWidget(new QLabel(name + QStringLiteral(" — dòng %1").arg(i + 1), card));
    return card;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    overrideAnimationsDisabled(true);
    ProviderContainer container;

    QWidget bareWindow;
    bareWindow.resize(benchWindow);
    auto *bareLayout = new QVBoxLayout(&bareWindow);
    auto *bare = new QLineEdit(&bareWindow);
    bareLayout->addWidget(bare);
    bareLayout->addStretch(1);
    bareWindow.show();
    QCoreApplication::processEvents();

    StoreSettingsHooks hooks;
    for (auto [factory, name] : {std::pair{&hooks.paymentGatewayCard, "paymentGatewayCard"},
                                 std::pair{&hooks.znsSettingsCard, "znsSettingsCard"},
                                 std::pair{&hooks.znsWalletCard, "znsWalletCard"},
                                 std::pair{&hooks.znsUsageCard, "znsUsageCard"},
                                 std::pair{&hooks.deleteStoreCard, "deleteStoreCard"},
                                 std::pair{&hooks.networksPanel, "shopNetworksPanel"},
                                 std::pair{&hooks.pageHeader, "settingsPageHeader"}}) {
        const QString cardName = QString::fromLatin1(name);
        *factory = [cardName](ProviderContainer &, QWidget *parent) { return standInCard(cardName, parent); };
    }
    StoreSettingsScreen page(container, hooks, benchProfile());
    page.resize(benchWindow);
    page.show();
    QCoreApplication::processEvents();
    QLineEdit *name = page.findChild<AppTextField *>(QStringLiteral("storeName"))->lineEdit();

    // Warm-up, then the two in turn, twice, so neither gets the quieter moment.
    typeInto(&bareWindow, bare);
    typeInto(&page, name);
    std::vector<double> bareTimes;
    std::vector<double> pageTimes;
    for (int round = 0; round < 2; ++round) {
        const std::vector<double> b = typeInto(&bareWindow, bare);
        bareTimes.insert(bareTimes.end(), b.begin(), b.end());
        const std::vector<double> p = typeInto(&page, name);
        pageTimes.insert(pageTimes.end(), p.begin(), p.end());
    }
    const double bareMs = benchMedian(bareTimes);
    const double pageMs = benchMedian(pageTimes);
    std::printf("settings bench: %d keystrokes each, window %dx%d\n", int(bareTimes.size()), benchWindow.width(),
                benchWindow.height());
    std::printf("bare QLineEdit keystroke        median %6.2f ms  max %6.2f ms\n", bareMs,
                *std::max_element(bareTimes.begin(), bareTimes.end()));
    std::printf("settings page name keystroke    median %6.2f ms  max %6.2f ms\n", pageMs,
                *std::max_element(pageTimes.begin(), pageTimes.end()));
    std::printf("ratio                           %6.2f x   (target: at most 3 x and under 16 ms)\n", pageMs / bareMs);
    bench::printRatioRow("settings", "store name keystroke", pageMs, bareMs, "ms", 3.0, 16);
    return 0;
}
