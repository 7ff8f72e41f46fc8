/*
 * Builds the dialog card for adding or editing a shift template and fills in its starting values.
 * shiftTemplateFormStart turns a template into field texts, and shiftTemplateFormCard shows those
 * texts and writes each change straight back into the shared input. The fields stay plain text
 * throughout: nothing here parses times or minutes. The caller learns how the dialog ended from
 * the route and reads the values from the input it still holds.
 */
#include "attendance/ui/ShiftTemplateForm.h"

#include "attendance/ShiftPalette.h"

#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// One palette colour to pick; the picked one is ringed in ink.
class TemplateColourCircle final : public QWidget
{
public:
    // The circle knows its colour and what to call, not its place in the palette; the index lives
    // in the callback.
    TemplateColourCircle(QColor colour, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_colour(std::move(colour))
        , m_onTap(std::move(onTap))
    {
        // The size that the insets in paintEvent count on.
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }
    void setPicked(bool picked)
    {
        // The state is a dynamic property that paintEvent reads back; one never set counts as not
        // picked. Changing it does not repaint a widget that paints itself, hence the update.
        setProperty("picked", picked);
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release, so pressing and then sliding off the circle before letting go picks
        // nothing. The test uses the whole 36 by 36 square, corners included.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            // Calls a copy, so the function stays alive even if the tap leads to this circle being
            // destroyed.
            const std::function<void()> tap = m_onTap;
            tap();
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (property("picked").toBool()) {
            painter.setPen(QPen(palette::ink, 2.5));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on the outline: inset 1.5 with a width of 2.5, it covers from
            // 0.25 to 2.75 pixels inside the edge and is not clipped.
            painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // Inset 6 leaves a disc 24 across, with a gap of 3.25 between it and the ring's inner edge
        // at 2.75. The disc keeps its size whether picked or not.
        painter.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
    }

private:
    QColor m_colour;
    std::function<void()> m_onTap;
};

// Gathers the settings the five text fields share. `text` is just the starting value; later edits
// leave the field through onChanged.
AppTextField *templateField(const QString &key, const QString &label, const QString &placeholder, const QString &text,
                            std::function<void(const QString &)> onChanged, QWidget *parent)
{
    AppTextField::Settings settings;
    settings.key = key;
    settings.label = label;
    settings.placeholder = placeholder;
    settings.text = text;
    settings.onChanged = std::move(onChanged);
    return new AppTextField(settings, parent);
}

}  // namespace

ShiftTemplateFormInput shiftTemplateFormStart(const std::optional<ShiftTemplate> &edited, int paletteIndex)
{
    ShiftTemplateFormInput input;
    // The colour comes from the caller in both cases; the template's own colour is not looked at
    // here, so the caller has to work out its index first.
    input.paletteIndex = paletteIndex;
    input.breakMinutes = QStringLiteral("0");
    if (edited) {
        input.name = edited->name;
        input.start = edited->startTime;
        input.end = edited->endTime;
        input.breakMinutes = QString::number(edited->breakMinutes);
        // No grace and a grace of 0 must stay apart: a template without one gives an empty field,
        // which means the store's threshold, while 0 gives "0", which means exact punctuality.
        input.lateGrace = edited->lateGraceMinutes ? QString::number(*edited->lateGraceMinutes) : QString();
    }
    return input;
}

// `input` must not be null and should already hold the starting values, since the fields are
// filled from it and not from `edited`. Each callback holds a share of it, so it lives at least as
// long as the fields.
QWidget *shiftTemplateFormCard(DialogRoute &route, const AppLocalizations &t,
                               const std::optional<ShiftTemplate> &edited, std::shared_ptr<ShiftTemplateFormInput> input)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("shift-template-form"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(templateField(QStringLiteral("template-name"), pickText(t, QStringLiteral("Tên ca"), QStringLiteral("Shift name")),
                                    QString(), input->name, [input](const QString &v) { input->name = v; }, body));
    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    // Start and end get the same stretch and so share the row equally.
    times->addWidget(templateField(QStringLiteral("template-start"), pickText(t, QStringLiteral("Bắt đầu"), QStringLiteral("Start")),
                                   QStringLiteral("07:00"), input->start,
                                   [input](const QString &v) { input->start = v; }, body),
                     1);
    times->addWidget(templateField(QStringLiteral("template-end"), pickText(t, QStringLiteral("Kết thúc"), QStringLiteral("End")),
                                   QStringLiteral("12:00"), input->end, [input](const QString &v) { input->end = v; },
                                   body),
                     1);
    column->addLayout(times);
    AppTextField *breakField = templateField(QStringLiteral("template-break"),
                                             pickText(t, QStringLiteral("Nghỉ giữa ca (phút)"), QStringLiteral("Break (minutes)")),
                                             QString(), input->breakMinutes,
                                             [input](const QString &v) { input->breakMinutes = v; }, body);
    // The placeholder shows while the field is empty, telling the user what a blank value means.
    AppTextField *graceField = templateField(QStringLiteral("template-grace"),
                                             pickText(t, QStringLiteral("Cho phép muộn (phút)"), QStringLiteral("Late grace (minutes)")),
                                             pickText(t, QStringLiteral("theo quán"), QStringLiteral("store default")),
                                             input->lateGrace, [input](const QString &v) { input->lateGrace = v; }, body);
    // Minutes: a touch keyboard opens on its digits.
    for (AppTextField *minutes : {breakField, graceField}) {
        if (QLineEdit *line = minutes->lineEdit())
            line->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(minutes);
    }
    for (const QString &caption :
         {pickText(t, QStringLiteral("Bỏ trống = dùng ngưỡng chung của quán. Đặt 0 = phải đúng giờ tuyệt đối."),
                   QStringLiteral("Leave blank to use the store-wide threshold. Set 0 to require exact punctuality.")),
          pickText(t, QStringLiteral("Định dạng 24 giờ, ví dụ 07:00. Giờ kết thúc nhỏ hơn giờ bắt đầu = ca qua đêm."),
                   QStringLiteral("24-hour format, e.g. 07:00. An end earlier than the start means an overnight shift."))}) {
        QLabel *line = plainLabel(caption, 12, 400, palette::muted, body);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    column->addWidget(mutedCaption(pickText(t, QStringLiteral("Màu ca trên lịch"), QStringLiteral("Colour on the roster")), body));
    auto *circles = new QHBoxLayout;
    circles->setSpacing(6);
    // Shared by the callbacks of the circles, which are created while the list is still filling;
    // by the time of a tap it holds the full row. QPointers own nothing, so circles and list do
    // not keep each other alive.
    auto all = std::make_shared<QList<QPointer<TemplateColourCircle>>>();
    for (int i = 0; i < shiftPaletteSize; ++i) {
        auto *circle = new TemplateColourCircle(QColor::fromRgb(shiftPaletteAt(i).fill),
                                                [input, all, i] {
                                                    input->paletteIndex = i;
                                                    // Sets every ring anew instead of remembering the
                                                    // last one: a tap on circle 3 gives true for k = 3
                                                    // and false for the rest, so two rings can't remain.
                                                    for (int k = 0; k < all->size(); ++k)
                                                        if (all->at(k))
                                                            all->at(k)->setPicked(k == i);
                                                },
                                                body);
        circle->setObjectName(QStringLiteral("template-colour-%1").arg(i));
        // An index outside the palette matches no circle: none is ringed, and the index stays as
        // it was until a tap.
        circle->setPicked(i == input->paletteIndex);
        all->append(circle);
        circles->addWidget(circle);
    }
    // Takes up the spare width, so the circles stay together on the left.
    circles->addStretch(1);
    column->addLayout(circles);
    QLabel *apart = plainLabel(pickText(t, QStringLiteral("Chọn màu để hai ca trong cùng một ngày không lẫn nhau."),
                                        QStringLiteral("Pick a colour so two shifts on the same day stay apart.")),
                               12, 400, palette::muted, body);
    apart->setWordWrap(true);
    column->addWidget(apart);

    DialogRoute *r = &route;
    // Dismissing does not undo edits: whatever was typed is still in `input`, so the caller must
    // go by the route's result before using it.
    auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [r] { r->dismiss(); });
    cancel->setObjectName(QStringLiteral("template-cancel"));
    // Closes without looking at the fields, so checking them falls to whoever receives true. The
    // button holds a plain pointer, so the route must outlive the card.
    auto *save = new AccentButton(pickText(t, QStringLiteral("Lưu"), QStringLiteral("Save")), [r] { r->closeWith(true); });
    save->setObjectName(QStringLiteral("template-save"));
    AppDialog::Settings card;
    // `edited` decides nothing but this title.
    card.title = edited ? pickText(t, QStringLiteral("Tên ca"), QStringLiteral("Shift name"))
                        : pickText(t, QStringLiteral("Thêm ca mẫu"), QStringLiteral("Add template"));
    card.content = body;
    card.actions = {cancel, save};
    card.maxWidth = 480;
    return new AppDialog(card);
}

}  // namespace quoven
