/*
 * Builds the card that tells an owner what a store deletion does, and the wording of its "kept and
 * lost" variant. The constructor passes icon, title and lines to bulletContent, which assembles
 * the whole inner widget before the AppCard base is built around it; the card then keeps copies of
 * the title and lines for its getters. The keptAndLost functions give the icon name and the
 * Vietnamese or English texts to pass in, and do not create a card themselves.
 */
#include "store/ui/DeletionBulletCard.h"

#include "ui/FieldFrame.h"
#include "ui/NamedIcons.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

DeletionBulletLine::DeletionBulletLine(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("deletionBulletLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *bullet = plainLabel(QStringLiteral("•  "), 14, 400, palette::ink, this);
    // Aligned to the top, so that the bullet stays beside the first line when the text wraps onto
    // several.
    row->addWidget(bullet, 0, Qt::AlignTop);
    auto *words = plainLabel(text, 14, 400, palette::ink, this);
    words->setObjectName(QStringLiteral("deletionBulletText"));
    words->setWordWrap(true);
    row->addWidget(words, 1);
}

namespace {

QWidget *bulletContent(const QString &icon, const QString &title, const QStringList &lines)
{
    // No parent yet: this runs while the argument for the AppCard base is being worked out, before
    // there is a card to own it.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *glyph = new QLabel(content);
    glyph->setObjectName(QStringLiteral("deletionBulletIcon"));
    // Drawn once, for the pixel ratio the widget reports now; the label's fixed size below is in
    // logical pixels, so a denser screen gets a sharper icon and not a larger one.
    glyph->setPixmap(namedIconPixmap(icon, 22, palette::deepTeal, content->devicePixelRatioF()));
    glyph->setFixedSize(22, 22);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    row->addLayout(column, 1);
    auto *heading = plainLabel(title, 15, 600, palette::ink, content);
    heading->setObjectName(QStringLiteral("deletionBulletTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    // Comes on top of the column's own spacing: 4 + 4 = 8 px between the title and the first
    // bullet, against 4 px between bullets.
    column->addSpacing(4);
    for (const QString &line : lines)
        column->addWidget(new DeletionBulletLine(line, content));
    return content;
}

}  // namespace

DeletionBulletCard::DeletionBulletCard(const QString &icon, const QString &title, const QStringList &lines,
                                       QWidget *parent)
    : AppCard(bulletContent(icon, title, lines), QMargins(16, 14, 16, 14), parent)
    , m_title(title)
    , m_lines(lines)
{
    setObjectName(QStringLiteral("deletionBulletCard"));
}

QLabel *DeletionBulletCard::iconLabel() const
{
    // The content is built in a free function that hands back no pointer to the icon, so it is
    // found by object name. The name must stay the same as in bulletContent, or this returns null.
    return findChild<QLabel *>(QStringLiteral("deletionBulletIcon"));
}

QString keptAndLostIcon()
{
    return QStringLiteral("inventory_2");
}

QString keptAndLostTitle(const AppLocalizations &t)
{
    return pickText(t, QStringLiteral("Cái gì được giữ, cái gì mất"), QStringLiteral("What is kept, what is lost"));
}

QStringList keptAndLostLines(const AppLocalizations &t, bool accountsLine)
{
    QStringList lines{
        pickText(t,
                 QStringLiteral("Đơn hàng, thanh toán, phiếu lương: bị xoá cùng quán. Nghĩa vụ lưu chứng từ kế toán, thuế "
                                "là của bạn — hãy tự lưu một bản (in, chụp màn hình…) trước khi quán bị xoá."),
                 QStringLiteral("Orders, payments, payslips: deleted with the store. Keeping accounting and tax records "
                                "is your obligation — save your own copy (print, screenshots…) before the store is "
                                "deleted.")),
        pickText(t,
                 QStringLiteral("Hồ sơ nhân sự, hợp đồng: bị xoá cùng quán. Nghĩa vụ lưu hồ sơ theo pháp luật lao động là "
                                "của bạn — hãy tự lưu một bản trước khi quán bị xoá."),
                 QStringLiteral("Staff records and contracts: deleted with the store. Keeping records required by labour "
                                "law is your obligation — save your own copy before the store is deleted.")),
        pickText(t,
                 QStringLiteral("Tài khoản Quoven (email, mật khẩu) của bạn và của nhân viên KHÔNG bị xoá — chỉ chỗ làm tại "
                                "quán này bị xoá cùng quán."),
                 QStringLiteral("Quoven accounts (email, password) — yours and your staff's — are NOT deleted; only the "
                                "jobs at this store are deleted with it.")),
        pickText(t,
                 QStringLiteral("Ảnh đã tải lên (ảnh món, logo, ảnh nhân viên…) có thể vẫn mở được bằng liên kết cũ. Muốn "
                                "gỡ, hãy liên hệ hỗ trợ."),
                 QStringLiteral("Uploaded photos (dishes, logo, staff portraits…) may still open from an old link. "
                                "Contact support to have one removed.")),
    };
    // Goes by position: the accounts text must stay third in the list above. Without it three
    // lines remain, with the photos moving from index 3 to index 2.
    if (!accountsLine)
        lines.removeAt(2);
    return lines;
}

}  // namespace quoven
