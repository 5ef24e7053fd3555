// The place of the biometric attendance module: on every tab, hidden unless its tab is chosen,
// so its timers keep running while another tab is shown. It draws again only when its own
// properties change, not on every keystroke elsewhere in the console.
import { memo } from 'react';
import { BiometricAttendanceModule } from '../../biometric/BiometricAttendanceModule';

export const BiometricSlot = memo(function BiometricSlot({ token, isDarkMode, visible }: { token: string; isDarkMode: boolean; visible: boolean }) {
  return (
    <div className="hr-biometric" hidden={!visible}>
      <BiometricAttendanceModule token={token} isDarkMode={isDarkMode} />
    </div>
  );
});
