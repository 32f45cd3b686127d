#pragma once
// The delegate's front to the tournament service: its one-time set-up, the
// dashboard, the score reports, and the start and end notifications that the
// title and the play scene answer.
#include "services/TournamentDelegates.h"

class TournamentFront : public services::TournamentServiceDelegate {
 public:
  TournamentFront() = default;
  TournamentFront(const TournamentFront&) = delete;
  TournamentFront& operator=(const TournamentFront&) = delete;

  // Once per process; later calls do nothing.
  void initTournamentService();
  void startMultiplayer();
  // Posts "START_TOURNAMENT" with the length in seconds.
  void tournamentDidStartWithDetails(const services::TournamentDetails& details) override;
  // Posts "TOURNAMENT_ENDED" with no object.
  void tournamentDidEnd() override;
  // Dropped unless a tournament is running.
  void reportMultiplayerScoreChange(int score);
  void leaveCurrentTournament();

  bool isTournamentServiceInitialized = false;
};
