// What the sign-in screen shows about this machine and this build, read from the host.
import { invoke } from '../shared/host';

export interface DeviceInfo {
  hardwareId: string;
  environment: string;
}

interface DeviceInfoReply {
  hardware_id?: unknown;
  os_name?: unknown;
}

// Never fails: a host error is logged and shown as an unknown device.
export async function readDeviceInfo(): Promise<DeviceInfo> {
  try {
    const info = await invoke<DeviceInfoReply>('get_full_device_info');
    return {
      hardwareId: typeof info?.hardware_id === 'string' ? info.hardware_id : 'Unknown',
      environment: typeof info?.os_name === 'string' ? info.os_name : 'Detection Failed',
    };
  } catch (failure: unknown) {
    console.error('Hardware Info Error:', failure);
    return { hardwareId: 'Unknown', environment: 'Detection Failed' };
  }
}

// The program's version, or null when the host cannot tell it (the failure is logged).
export async function readAppVersion(): Promise<string | null> {
  try {
    const text = await invoke<string>('plugin:app|version');
    return typeof text === 'string' ? text : null;
  } catch (failure: unknown) {
    console.error('Version Info Error:', failure);
    return null;
  }
}
