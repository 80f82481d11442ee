#include "controllers/main/Launcher.h"

#include "musical_ui/ErrorLogFile.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowLocator.h"
#include "musical_ui/StartupTrace.h"
#include "musical_ui/WebServiceSettings.h"
#include "qt_base/AppSettings.h"
#include "controllers/main/CloseQuery.h"
#include "controllers/main/MusicalMainController.h"
#include "controllers/main/ShowDownloaderController.h"
#include "vell_ui/DialogController.h"

#include "vell_core/ChangeLogVersionError.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <iostream>

namespace vell::qt {

namespace {

constexpr int kErrorDialog = 0;
constexpr int kInformationDialog = 2;
constexpr char kDemoShow[] = "demo-show/Demo Show";

} // namespace

Launcher::Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> productDescription,
                   const QString& commandLineShow, QObject* parent)
    : QObject(parent), closeQuery_(std::make_unique<CloseQuery>(engine)),
      productDescription_(std::move(productDescription)), engine_(engine),
      dataFolder_(productDescription_->GetDataFolder())
{
    // Before anything reads it: junk read as settings could name a web service or a show.
    const std::string setAside =
        AppSettings::SetAsideIfUnreadable(QDir(QString::fromStdString(dataFolder_)).filePath(AppSettings::kFileName));
    if (!setAside.empty())
        ErrorLog_(setAside);
    WebServiceSettings::Load(dataFolder_);
    const QString bundledShow = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kDemoShow));
    showFolder_ = ShowLocator(commandLineShow, QString::fromStdString(dataFolder_), bundledShow).Locate();
    StartupTrace::Mark("show located");
    productDescription_->StartSlowLoads();
    // Show download at start-up: the launch waits for the download window.
    if (CheckShowFiles_(commandLineShow))
        return;
    LaunchOrExplain_();
}

Launcher::~Launcher() = default;

void Launcher::LaunchOrExplain_()
{
    try {
        LaunchPmMainController();
    } catch (const CL::ChangeLogVersionError& e) {
        launchFailed_ = true;
        ShowErrorDialog_(std::string("Loading show edits failed with the following error: ") + e.what() +
                             ". \n\nBecause the error is related to log versioning, you may be able to fix this "
                             "issue by downloading the latest version of the application from the VELL website.",
                         "Loading Edits Failed");
    }
}

bool Launcher::LaunchFailed() const
{
    return launchFailed_;
}

MusicalMainController* Launcher::MainController() const
{
    return mainController_.get();
}

// A download window that ends in several ways (finished, closed, cancelled) may ask more
// than once; the first launch stands.
void Launcher::LaunchPmMainController()
{
    if (launched_)
        return;
    launched_ = true;
    mainController_ = std::make_unique<MusicalMainController>(engine_, productDescription_.get(), showFolder_);
    connect(mainController_.get(), &MusicalMainController::Closing, this, &Launcher::ClosingSaveQuery);
    connect(mainController_.get(), &MusicalMainController::SaveCompleted, this, &Launcher::CloseAfterSave);
    connect(mainController_.get(), &MusicalMainController::SaveFailed, closeQuery_.get(), &CloseQuery::NegateClose);
    // Show download at start-up: what it replaced.
    if (!repairNotice_.empty())
        mainController_->ShowMessageDialog(repairNotice_, "Files Were Updated", kInformationDialog);
}

// Reached from the event loop: nothing may leave it, and the run ends whatever happens.
void Launcher::EndBySignal(const std::string& signalName)
{
    const EndSaves saves = SaveAtEnd_();
    EndLine_(productDescription_->appName.toStdString() + " was ended by " + signalName + "; " + saves.outcome + ".");
    QCoreApplication::exit(saves.allInPlace ? 0 : 1);
}

// The edits and the mix are files only, written before the player stops: stopping it
// may hang, writing them does not.
void Launcher::EndedInsideEventLoop()
{
    QString reason = QStringLiteral("it was ended from inside its event loop");
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        reason = QStringLiteral("the connection to the display \"%1\" was lost").arg(qEnvironmentVariable("DISPLAY"));
    EndLine_(productDescription_->appName.toStdString() + " ends: " + reason.toStdString() + "; " +
             SaveAtEnd_().outcome + ".");
    if (mainController_)
        mainController_->StopAtExit();
}

EndSaves Launcher::SaveAtEnd_()
{
    if (!mainController_)
        return {"there were no unsaved edits", true};
    try {
        return mainController_->SaveAtEnd();
    } catch (const std::exception& e) {
        return {std::string("the edits and the mix could not be saved: ") + e.what(), false};
    }
}

// On standard error as well: where the error log cannot be written, the lines there say
// so and what the log would have held.
void Launcher::EndLine_(const std::string& line) const
{
    std::cerr << line << std::endl;
    ErrorLog_(line);
}

void Launcher::ErrorLog_(const std::string& line) const
{
    ErrorLogFile(dataFolder_, productDescription_->appName.toStdString(),
                 productDescription_->GetVersionText().toStdString())
        .Append(line);
}

void Launcher::ClosingSaveQuery()
{
    closeQuery_->Ask(mainController_.get());
}

void Launcher::CloseAfterSave()
{
    closeQuery_->CloseAfterSave();
}

void Launcher::ShowErrorDialog_(const std::string& text, const std::string& title)
{
    errorDialog_ = std::make_unique<DialogController>(text, title, kErrorDialog, nullptr, engine_);
}

} // namespace vell::qt
