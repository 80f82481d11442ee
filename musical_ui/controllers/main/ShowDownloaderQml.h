#pragma once

// What native code uses of ShowDownloader.qml. The window's names test finds each one.
namespace vell::qt::show_downloader_window {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/ShowDownloader.qml";

inline constexpr char kVisible[] = "visible";
inline constexpr char kDownloadStatus[] = "downloadStatus";
inline constexpr const char* kProperties[] = {
    kVisible,
    kDownloadStatus,
};

inline constexpr char kCancel[] = "cancel()";
inline constexpr char kDownloadErrorAcknowledged[] = "downloadErrorAcknowledged()";
inline constexpr char kClosing[] = "closing(QQuickCloseEvent*)";
inline constexpr char kStatusChanged[] = "statusChanged(QString)";
inline constexpr char kDownloadError[] = "downloadError(QString)";
inline constexpr char kProgressChanged[] = "progressChanged(double,double)";
inline constexpr char kTotalProgressChanged[] = "totalProgressChanged(double,double)";
inline constexpr const char* kSignals[] = {
    kCancel,
    kDownloadErrorAcknowledged,
    kClosing,
    kStatusChanged,
    kDownloadError,
    kProgressChanged,
    kTotalProgressChanged,
};

// Objects that tests reach by name. The error dialog is a window of its own.
inline constexpr char kStatusText[] = "downloadStatusText";
inline constexpr char kProgressBar[] = "downloadProgressBar";
inline constexpr char kProgressLabel[] = "downloadProgressLabel";
inline constexpr char kCancelButton[] = "downloadCancelButton";
inline constexpr char kErrorDialog[] = "downloadErrorDialog";
inline constexpr const char* kObjectNames[] = {
    kStatusText,
    kProgressBar,
    kProgressLabel,
    kCancelButton,
    kErrorDialog,
};

} // namespace vell::qt::show_downloader_window
