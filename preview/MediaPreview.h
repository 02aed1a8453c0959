#pragma once

#include "preview/PreviewViews.h"

#include <QWidget>

class QAudioOutput;
class QFile;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// The media player: the picture of a video above a strip with play/pause, the position and the time.
class MediaPreview : public QWidget, public PreviewMediaView {
    Q_OBJECT
public:
    explicit MediaPreview(QWidget* parent = nullptr);

    void play(const QString& path) override;
    void stop() override;

    QMediaPlayer* player() const { return m_player; }

private:
    void showTimes();

    QMediaPlayer* m_player;
    // The played file, opened by its name's bytes; made after m_player, so it outlives the player.
    QFile* m_file;
    QAudioOutput* m_audio;
    QVideoWidget* m_video;
    QToolButton* m_playPause;
    QSlider* m_position;
    QLabel* m_time;
};

// The program's player, or nullptr and the reason when this system has none.
MediaPreview* MakeMediaPreview(QString& error);
