#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class ShakeDriver;

// The frame of every field: a label above, the field, and an error (red) or
// a note (grey) below. It shakes when its shake trigger changes to a new
// error text.
class FieldFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FieldFrame(QWidget *field = nullptr, QWidget *parent = nullptr);

    void setField(QWidget *field);
    QWidget *field() const { return m_field; }
    void setLabel(const QString &label);
    void setErrorText(const std::optional<QString> &error);
    void setNoteText(const std::optional<QString> &note);
    // Children stretch to the frame's width, else they keep their width at
    // the start.
    void setStretch(bool stretch);
    // Shakes when this changes to a new text (a cleared one does not shake).
    void setShakeTrigger(const std::optional<QString> &trigger);

    // As tall as its lines need at the width it was given: its height is
    // fixed to this hint, and a message that wraps in a narrow box (a
    // 120 px field beside its label) has more lines there than at the
    // frame's natural width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QLabel *labelLabel() const { return m_label; }
    // The error or note line.
    QLabel *messageLabel() const { return m_message; }
    std::optional<QString> shownError() const { return m_error; }
    ShakeDriver *shakeDriver() const { return m_shake; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize withHeightAtWidth(QSize hint) const;
    void relayout();
    void refreshMessage();

    QVBoxLayout *m_column;
    QWidget *m_field = nullptr;
    QLabel *m_label;
    QLabel *m_message;
    std::optional<QString> m_error;
    std::optional<QString> m_note;
    std::optional<QString> m_trigger;
    bool m_stretch = true;
    ShakeDriver *m_shake;
};

// A plain-text label in the app font: outside text (names, server errors)
// never turns into rich text.
QLabel *plainLabel(const QString &text, double px, int weight, const QColor &colour, QWidget *parent = nullptr);

// The same for running text in any font: plain text, wrapped at the width.
QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);

}  // namespace quoven
