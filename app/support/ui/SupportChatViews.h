#pragma once

#include "core/texts/AppTexts.h"
#include "support/SupportChatRecords.h"

#include <QImage>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class QLabel;

namespace quoven {

class AppTextField;
class ProviderContainer;
class IconTextButton;
class PrimaryButton;
class ProgressRing;

// A message's picture: fetched from its address, cropped to fill with
// rounded corners; a broken-picture sign when it cannot be shown.
class SupportPicture final : public QWidget
{
    Q_OBJECT
public:
    SupportPicture(const QString &url, QSize size, double radius, QColor brokenColour, QWidget *parent = nullptr);
    bool isBroken() const { return m_broken; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> fetch(QString url);

    QImage m_image;
    bool m_broken = false;
    double m_radius;
    QColor m_brokenColour;
};

// The fixed card above the conversation: the Q badge, the title, "Online"
// and the usual reply time.
class SupportChatHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit SupportChatHeader(const AppLocalizations &texts, QWidget *parent = nullptr);
};

// The amber box of a closed session: who closed it and the days of history
// left.
class SupportResolvedBanner final : public QWidget
{
    Q_OBJECT
public:
    SupportResolvedBanner(const SupportSession &session, const AppLocalizations &texts, QWidget *parent = nullptr);
    static QString textFor(const SupportSession &session, const AppLocalizations &texts);
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label = nullptr;
};

// A bottom banner under a thin rule: a sentence and one action.
class SupportBottomBanner final : public QWidget
{
    Q_OBJECT
public:
    SupportBottomBanner(const QString &text, const QString &action, std::function<void()> onAction,
                        QWidget *parent = nullptr);
};

// The session is closed: start a new one.
QWidget *makeSupportClosedBanner(const AppLocalizations &texts, std::function<void()> onStartNew,
                                 QWidget *parent = nullptr);
// A past session is open read-only: back to the current one.
QWidget *makeSupportViewingOldBanner(const AppLocalizations &texts, std::function<void()> onBack,
                                     QWidget *parent = nullptr);

// The composer: the pending picture with "Remove image", the text box (up
// to 4 lines when narrow, 6 otherwise; an error line above 4000 code
// points), attach (a ring while uploading) and send.
class SupportComposer final : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        QString pendingImageUrl;
        bool sending = false;
        bool uploading = false;
        bool narrow = false;
    };
    struct Callbacks
    {
        std::function<void()> attach;
        std::function<void()> removeImage;
        std::function<void()> send;
        std::function<void(const QString &)> textChanged;
    };
    // The text box's height limit follows `narrow`; the screen makes a new
    // composer (keeping the text) when the window crosses 600 px.
    SupportComposer(ProviderContainer &container, bool narrow, Callbacks callbacks, QWidget *parent = nullptr);

    // Follows the screen's state; the text stays as typed.
    void setInputs(const Inputs &inputs);
    QString text() const;
    void setText(const QString &text);
    bool canSend() const;

    AppTextField *textField() const { return m_field; }
    PrimaryButton *sendButton() const { return m_send; }
    IconTextButton *attachButton() const { return m_attach; }
    ProgressRing *uploadRing() const { return m_ring; }
    IconTextButton *removeImageButton() const { return m_remove; }
    QWidget *thumbnail() const { return m_thumbRow; }

protected:
    // Enter sends, as in every chat; Shift+Enter starts a new line.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void fitTextHeight();

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    Callbacks m_callbacks;
    Inputs m_inputs;
    AppTextField *m_field = nullptr;
    PrimaryButton *m_send = nullptr;
    IconTextButton *m_attach = nullptr;
    ProgressRing *m_ring = nullptr;
    QWidget *m_thumbRow = nullptr;
    QWidget *m_thumb = nullptr;
    IconTextButton *m_remove = nullptr;
    QString m_shownThumbUrl;
};

}  // namespace quoven
