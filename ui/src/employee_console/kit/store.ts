// The console's engines keep their rendered state in the page's observable store.
export { Store, useStore, useStoreValue } from '../../shared/store';
