#pragma once

/// The content validator's rules for level scenes: every build scene after the
/// boot scene is a zone of exactly five stages, each stage's site is present
/// and wired to the sequencer, and every tool slot of the rig is filled.
namespace LevelSceneCheck {
/// Stages in every zone: the resume arithmetic counts five a zone.
constexpr int kStagesPerZone = 5;
/// Adds the check to `excavator validate`; returns the check's id (once, however often called).
int Register();
}  // namespace LevelSceneCheck
