#include "browser/backgroundread.h"

#include "drivers/userinterface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <thread>

namespace kestra {

namespace {

// Holds back the user's input to one window and its children for its
// lifetime.
class TInputRefusal : public QObject {
public:
    TInputRefusal(QWidget& window, TUserInterface& ui) : Window(&window), Ui(ui) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TInputRefusal() override {
        QCoreApplication::instance()->removeEventFilter(this);
        if (CloseAsked && Window != nullptr) {
            QMetaObject::invokeMethod(Window, &QWidget::close, Qt::QueuedConnection);
        }
    }
    TInputRefusal(const TInputRefusal&) = delete;
    TInputRefusal& operator=(const TInputRefusal&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget == nullptr || widget->window() != Window) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Close:
            CloseAsked = true;
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
            Ui.Beep();
            return true;
        case QEvent::ShortcutOverride:
            // Taken, so that no shortcut fires; the key press that follows
            // is refused above.
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> Window;
    TUserInterface& Ui;
    bool CloseAsked = false;
};

} // namespace

void ReadBesideTheWindow(QWidget& window, TUserInterface& ui, const std::function<void()>& read) {
    const TInputRefusal refusal(window, ui);
    QEventLoop loop;
    std::exception_ptr failure;
    // The end is posted, never sent: the loop below is running by the time
    // it is handled, however soon the reading ends.
    std::jthread reading([&] {
        try {
            read();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    reading.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace kestra
