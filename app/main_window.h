// The configurator's main window: the step buttons of the variant, the
// configuration labels, the update link and the information, options and
// exit buttons.
#pragma once

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QTimer;
class VersionChecker;
namespace platform::ui {
class LinkLabel;
class PictureButton;
class StepButton;
}  // namespace platform::ui

class TFTesslareFirmWare : public QWidget {
  Q_OBJECT

 public:
  // The create handler: app_dir is the program's own folder.
  explicit TFTesslareFirmWare(const std::string& app_dir, QWidget* parent = nullptr);
  ~TFTesslareFirmWare() override;

  void set_files();
  // The CANopen EDS file and the gateway's own GSD file; no control starts them.
  void Crea_EDS();
  void Crea_Gds();
  // Starts an updater program with its arguments (no shell) and waits a
  // bounded time for it to end; a start failure is shown in an error box.
  // Every update dialog starts its updater through it.
  void Start_Program(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter, uint8_t tipo);
  void Save_Setting();
  void Change_Language();
  void Set_Lang();

  // Enables or stops the update check's timer; enabling a running timer
  // changes nothing, and while a query is under way the timer waits for its
  // end, which re-arms it when both internet options are set.
  void SetUpdateTimerEnabled(bool enabled);

  VersionChecker* version_checker;

  QLabel* L_SW_Code;
  QLabel* L_SW_Desc;
  QFrame* Shape2;
  QLabel* L_Name_Conf;
  QLabel* L_Name_Conf_L2;
  QLabel* Label7;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label8;
  platform::ui::StepButton* New;
  platform::ui::StepButton* open;
  platform::ui::StepButton* btn_Prm_Gen;
  platform::ui::StepButton* Btn_Ping;
  platform::ui::StepButton* btn_Network;
  platform::ui::StepButton* Btn_PROFINET_XML;
  platform::ui::StepButton* LbButton2;
  platform::ui::StepButton* btn_Def_Offset;
  platform::ui::StepButton* Btn_BACnet_Object_Map;
  platform::ui::StepButton* Btn_Set_BACnet_Access;
  platform::ui::StepButton* Btn_BACnet_Access;
  platform::ui::PictureButton* Btn_Info;
  platform::ui::PictureButton* Btn_Opz;
  platform::ui::PictureButton* btn_Exit;
  platform::ui::LinkLabel* LL_Update;
  QLabel* Label1;
  QFrame* Shape1;
  QFrame* Panel1;
  QTimer* Timer_Update;

 public slots:
  void NewaClick();
  void OpenaClick();
  void btn_str_lng1aClick(QObject* sender);
  void CreateBinaClick();
  void LbButton1Click(QObject* sender);
  void Label1Click();
  void LL_UpdateLinkClick();
  void Timer_UpdateTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate(const std::string& app_dir);
  void VersionCheckerBusyChanged();
  void SetConfigurationLabels();
  void ApplyStepLayout();
};
