// The place of the biometric attendance module: on every tab, hidden unless its tab is chosen,
// so its timers keep running while another tab is shown.
import { BiometricAttendanceModule } from '../../biometric/BiometricAttendanceModule';

export function BiometricSlot({ token, isDarkMode, visible }: { token: string; isDarkMode: boolean; visible: boolean }) {
  return (
    <div className="hr-biometric" hidden={!visible}>
      <BiometricAttendanceModule token={token} isDarkMode={isDarkMode} />
    </div>
  );
}
