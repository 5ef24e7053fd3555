// The place of the biometric attendance module: on every tab, hidden unless its tab is chosen,
// so its timers keep running while another tab is shown.
export function BiometricSlot({ visible }: { token: string; isDarkMode: boolean; visible: boolean }) {
  return (
    <div className="hr-biometric" hidden={!visible}>
      <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Biometric Attendance" />
    </div>
  );
}
