/*
 * Plays one media file at a time in a widget with its own controls. play() clears the previous
 * file, opens the new one as a descriptor and gives it to the player as a device. From then on the
 * player's signals drive the button, slider and time text, while the button and slider send
 * commands back to the player. The device has to stay open as long as the player uses it, so
 * stop() detaches it before closing it.
 */
#include "preview/MediaPreview.h"

#include "core/DiskName.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"

#include <QAudioOutput>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <fcntl.h>
#include <memory>

namespace {

QString TimeText(qint64 milliseconds)
{
    // 65000 ms gives "1:05" and 3725000 ms gives "1:02:05"; the hour appears from 3600000 ms on.
    return QTime(0, 0).addMSecs(static_cast<int>(milliseconds)).toString(milliseconds >= 3600000 ? u"h:mm:ss" : u"m:ss");
}

}  // namespace

MediaPreview::MediaPreview(QWidget* parent)
    : QWidget(parent), m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this)), m_video(new QVideoWidget),
      m_playPause(new QToolButton), m_position(new QSlider(Qt::Horizontal)), m_time(new QLabel)
{
    setObjectName(QStringLiteral("MPlayer4"));
    m_file = new QFile(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
    m_playPause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    m_playPause->setAutoRaise(true);
    m_position->setEnabled(false);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(4, 2, 4, 2);
    strip->addWidget(m_playPause);
    strip->addWidget(m_position, 1);
    strip->addWidget(m_time);
    // Widgets created without a parent become children of this widget through its layout, which
    // also settles their deletion.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_video, 1);
    layout->addLayout(strip);
    showTimes();

    connect(m_playPause, &QToolButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    // The icon follows the player's state and not the click, so it also changes when playback ends
    // by itself or stop() is called.
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_playPause->setIcon(style()->standardIcon(state == QMediaPlayer::PlayingState ? QStyle::SP_MediaPause
                                                                                         : QStyle::SP_MediaPlay));
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // The slider counts tenths of a second, which keeps long durations within int: three hours
        // are 108000 steps. The position handlers below use the same factor of 100.
        m_position->setRange(0, static_cast<int>(duration / 100));
        m_position->setEnabled(duration > 0 && m_player->isSeekable());
        showTimes();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // While the user drags, playback must not pull the handle back.
        if (!m_position->isSliderDown())
            m_position->setValue(static_cast<int>(position / 100));
        showTimes();
    });
    // sliderMoved comes only from dragging, so the setValue above does not cause a seek in return.
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) { m_player->setPosition(qint64(value) * 100); });
}

void MediaPreview::showTimes()
{
    m_time->setText(TimeText(m_player->position()) + QStringLiteral(" / ") + TimeText(m_player->duration()));
}

void MediaPreview::play(const QString& path)
{
    // The player must let go of m_file and the file must be closed before it can be opened again.
    // If the new file cannot be opened, the player stays empty.
    stop();
    // The player reads through the descriptor: a URL would carry the name to GStreamer as text.
    ZxResult<OsFile> opened = OsFile::Open(path, O_RDONLY);
    // Release hands the descriptor over to m_file, and AutoCloseHandle makes m_file->close() close
    // it.
    if (!opened || !m_file->open(opened->Release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return;
    m_player->setSourceDevice(m_file, DiskName::toFileUrl(path));
    m_player->play();
}

void MediaPreview::stop()
{
    m_player->stop();
    m_player->setSource(QUrl());
    m_file->close();
}

MediaPreview* MakeMediaPreview(QString& error)
{
    auto player = std::make_unique<MediaPreview>();
    // Availability can only be asked of an existing player; when there is none, the unique_ptr
    // deletes the widget again. On success the caller takes it over.
    if (player->player()->isAvailable())
        return player.release();
    error = z_Translate::TL(5003, "Kein Medienspieler verfügbar (Qt Multimedia ohne Wiedergabe-Modul)");
    return nullptr;
}
