#pragma once
// Rules of the rate-the-app prompt over the device's key/value store. The last-asked day is stored as
// ISO "yyyy-MM-dd" (UTC); an absent or unreadable one counts as never asked (the ask count and the
// rated flag still bound the prompt).
#include <functional>
#include <string>
#include <string_view>

namespace OVFramework::Framework::Rater {

class AppRater {
 public:
  struct Config {
    bool Enabled = true;
    std::string Title;
    std::string ButtonRateUs;
    std::string ButtonSendFeedback;
    int MinimumLevelNumber = 5;  // not read: the end screen has its own threshold
    int NumberOfStarToAcceptReview = 4;
    int MaxAskTime = 1;
    std::string Email;  // a deployment setting; not used
    std::string Subject = "Vardosk";
    std::string Body;

    template <class V>
    void Fields(V& v) {
      v("Enabled", Enabled);
      v("Title", Title);
      v("ButtonRateUs", ButtonRateUs);
      v("ButtonSendFeedback", ButtonSendFeedback);
      v("MinimumLevelNumber", MinimumLevelNumber);
      v("NumberOfStarToAcceptReview", NumberOfStarToAcceptReview);
      v("MaxAskTime", MaxAskTime);
      v("Email", Email);
      v("Subject", Subject);
      v("Body", Body);
    }
    static const Config& Default();
    static std::string GetOSUrl();
  };

  struct SaveTag {
    static constexpr std::string_view AskedForRating = "AppRaterAskedForRating";
    static constexpr std::string_view HasRated = "AppRaterHasRated";
    static constexpr std::string_view LastAskedDate = "AppRaterLastAskedDate";
  };
  static constexpr std::string_view RemoteKey = "AppRate";

  static Config GetConfig();
  static int NumberOfStarToAcceptReview() { return GetConfig().NumberOfStarToAcceptReview; }
  static bool AskedForRating();
  static bool HasRated();
  static bool CanAskForRating();
  // True when the stars reach the threshold (the store review follows); else remembers a rating.
  static bool GoRating(int starNum);
  static void AskForRating();
  static void SendMail();
  static void ContinueToRateURL();
  static std::string MyEscape(std::string_view url);

  // What SendMail opens: the application's feedback page (set by the application object).
  static void SetFeedbackOpener(std::function<void()> opener);
};

}  // namespace OVFramework::Framework::Rater
