/*
 * Steps a clip's clock through preparing, playing and ending, one Update a frame; Play starts the
 * preparation itself when none has been done.
 */
#include "engine/VideoPlayer.h"

#include "engine/Time.h"

namespace engine {

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareLeft_ = prepareFrames < 1 ? 1 : prepareFrames;
}

void VideoPlayer::Play() {
  if (prepared_) {
    playing_ = true;
    return;
  }
  playWhenPrepared_ = true;
  Prepare();
}

void VideoPlayer::Stop() {
  preparing_ = prepared_ = playWhenPrepared_ = playing_ = false;
  time_ = 0.0;
}

void VideoPlayer::Update() {
  if (preparing_ && --prepareLeft_ <= 0) {
    preparing_ = false;
    prepared_ = true;
    if (playWhenPrepared_) {
      playWhenPrepared_ = false;
      playing_ = true;
    }
    // The state is settled before listeners run, so a Stop called by one of them stands; the clock
    // first advances a frame later.
    prepareCompleted.Invoke(this);
    return;
  }
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (time_ < length) return;
  if (isLooping) {
    time_ = 0.0;
  } else {
    playing_ = false;
    time_ = length;
  }
  loopPointReached.Invoke(this);
}

}  // namespace engine
